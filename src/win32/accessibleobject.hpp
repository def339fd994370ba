#pragma once
// What a window tells screen readers about itself when the system's own
// answer is not enough (Microsoft Active Accessibility, which NVDA, JAWS and
// Narrator read): an object with a name, a role and a description of its
// own, which passes every other question to the system's object for the
// window when there is one (its place, its parent, its state...).
//
// A window hands one out in answer to WM_GETOBJECT through Answer(). The
// libraries this needs (oleacc, ole32, oleaut32) are loaded from the system
// folder on the first question, so a program that no screen reader asks
// loads none of them.

#include <windows.h>
#include <ole2.h>
#include <oleacc.h>

#include <string>

class AccessibleObject final : public IAccessible {
 public:
  // window: the window the object belongs to (its place, when inner is
  // nullptr). inner: the system's object to pass the other questions to, or
  // nullptr (then the object stands alone, has no children and takes the
  // window's client area as its place). Takes over inner's reference.
  AccessibleObject(HWND window, IAccessible* inner, std::wstring name, long role, std::wstring description);

  AccessibleObject(const AccessibleObject&) = delete;
  AccessibleObject& operator=(const AccessibleObject&) = delete;

  // The system's object for the client area of window, or nullptr.
  static IAccessible* Standard(HWND window);

  // The result of WM_GETOBJECT (with its wparam) for an object made now:
  // 0 when the system's libraries are missing.
  static LRESULT Answer(WPARAM wparam, HWND window, bool over_standard, const std::wstring& name, long role,
                        const std::wstring& description);

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;

  // IDispatch: not offered (clients call the methods directly).
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override;

  // IAccessible
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override;
  HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override;
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override;
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override;
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override;
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override;
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override;
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override;
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override;
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override;
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override;
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override;
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override;
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override;
  HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override;
  HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override;
  HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override;
  HRESULT STDMETHODCALLTYPE accHitTest(long left, long top, VARIANT* child) override;
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override;
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override;
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override;

 private:
  ~AccessibleObject();
  static bool IsSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }
  static HRESULT Text(const std::wstring& text, BSTR* out);

  LONG references_ = 1;
  HWND window_;
  IAccessible* inner_;
  std::wstring name_;
  long role_;
  std::wstring description_;
};
