#include "dialogbox.hpp"

#include <windows.h>

#include <exception>

#include "../core/ioerror.hpp"
#include "../platform/desktopservices.hpp"
#include "../platform/widetext_win32.hpp"

bool ShowDialogBox(const Dialog& dialog) {
  UINT style = MB_OK;
  switch (dialog.Kind) {
    case DialogKind::Question: style = MB_OKCANCEL | (dialog.SafeDefault ? MB_DEFBUTTON2 : 0U); break;
    case DialogKind::Message: style = MB_OK; break;
    case DialogKind::Error: style = MB_OK | MB_ICONERROR; break;
  }
  // Task-modal with no owner: every window of the program is disabled while
  // the box is open, also before the main window is shown. A message box
  // shows its text as it is.
  return MessageBoxW(nullptr, Wide(dialog.Text).c_str(), Wide(dialog.Caption).c_str(), style | MB_TASKMODAL) == IDOK;
}

void ShowUnexpectedError(const std::exception_ptr& failure) {
  std::string message(kUnexpectedError);
  try {
    std::rethrow_exception(failure);
  } catch (const IoError& error) {
    message = error.what();
  } catch (const std::exception& error) {
    OutputDebugStringA(error.what());
  } catch (...) {
  }
  ShowDialogBox(ErrorDialog(message, ApplicationTitle()));
}
