/*
 * Builds a reference-counted COM object when a window is asked about itself. Answer has the system
 * functions loaded through Libraries, makes the object, has it turned into a message result and
 * gives up its own reference. The object's own name, description and role come from the stored
 * fields. Other IAccessible getters go to inner_ when it is set, and otherwise get a fixed answer
 * or one worked out from window_. IsSelf tells the object itself from its children.
 */
#include "accessibleobject.hpp"

#include <new>

namespace {

// The few functions of the accessibility and COM libraries the objects need,
// taken from the system folder (never the program's own, where a stray
// library of the same name could lie).
struct SystemLibraries {
  using CreateStd = HRESULT(WINAPI*)(HWND, LONG, REFIID, void**);
  using FromObject = LRESULT(WINAPI*)(REFIID, WPARAM, LPUNKNOWN);
  using Initialise = HRESULT(WINAPI*)(void*, DWORD);
  using AllocString = BSTR(WINAPI*)(const OLECHAR*, UINT);

  CreateStd create_standard = nullptr;
  FromObject result_from_object = nullptr;
  AllocString alloc_string = nullptr;
  // True only when all four functions were found. Standard and Answer test it before calling
  // through the pointers; an object made by Answer exists only after that test, so Text calls
  // alloc_string without one.
  bool complete = false;

  SystemLibraries() {
    Initialise initialise = nullptr;
    Load(L"oleacc.dll", "CreateStdAccessibleObject", create_standard);
    Load(L"oleacc.dll", "LresultFromObject", result_from_object);
    Load(L"ole32.dll", "CoInitializeEx", initialise);
    Load(L"oleaut32.dll", "SysAllocStringLen", alloc_string);
    complete = create_standard && result_from_object && initialise && alloc_string;
    // Handing an object to another process takes COM on this thread (the
    // windows' one, where the first question arrives); it stays until the
    // program ends. COM already set up in either way will do as well.
    if (complete) initialise(nullptr, COINIT_APARTMENTTHREADED);
  }

  // On any failure the function pointer keeps its null value, which leaves complete false.
  template <typename Function>
  static void Load(const wchar_t* file, const char* name, Function& function) {
    wchar_t path[MAX_PATH];
    const UINT length = GetSystemDirectoryW(path, MAX_PATH);
    // Leaves room for the backslash and the closing null. With a 19-character folder and
    // "oleacc.dll", 19 + 1 + 10 = 30 is below MAX_PATH (260) and passes. A folder too long for the
    // buffer returns the size needed, which also stops here.
    if (length == 0 || length + 1 + lstrlenW(file) >= MAX_PATH) return;
    lstrcatW(path, L"\\");
    lstrcatW(path, file);
    // The library is never freed, because the function pointers taken from it are used for as long
    // as the program runs.
    HMODULE library = LoadLibraryW(path);
    if (library == nullptr) return;
    function = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
  }
};

// The static is built on the first call, so loading and COM setup happen once, on the thread that
// asks first; a failed load is not tried again.
const SystemLibraries& Libraries() {
  static const SystemLibraries libraries;
  return libraries;
}

}  // namespace

AccessibleObject::AccessibleObject(HWND window, IAccessible* inner, std::wstring name, long role,
                                   std::wstring description)
    : window_(window), inner_(inner), name_(std::move(name)), role_(role), description_(std::move(description)) {}

AccessibleObject::~AccessibleObject() {
  if (inner_ != nullptr) inner_->Release();
}

// The caller owns the reference returned and must release it or pass it on, as Answer does to the
// constructor.
IAccessible* AccessibleObject::Standard(HWND window) {
  if (!Libraries().complete) return nullptr;
  void* object = nullptr;
  if (FAILED(Libraries().create_standard(window, OBJID_CLIENT, __uuidof(IAccessible), &object))) return nullptr;
  return static_cast<IAccessible*>(object);
}

LRESULT AccessibleObject::Answer(WPARAM wparam, HWND window, bool over_standard, const std::wstring& name,
                                 long role, const std::wstring& description) {
  if (!Libraries().complete) return 0;
  // With nothrow, lack of memory gives nullptr and so the answer 0, instead of an exception
  // leaving the window's message handling.
  auto* object = new (std::nothrow)
      AccessibleObject(window, over_standard ? Standard(window) : nullptr, name, role, description);
  if (object == nullptr) return 0;
  const LRESULT result = Libraries().result_from_object(__uuidof(IAccessible), wparam, object);
  object->Release();  // the result holds its own reference
  // A negative result is a failure code, not an answer to the message, so it becomes 0 like the
  // other failures.
  return result < 0 ? 0 : result;
}

// Gives the caller a new BSTR to free. An empty text gives S_FALSE and a null string, meaning
// there is nothing to tell.
HRESULT AccessibleObject::Text(const std::wstring& text, BSTR* out) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  if (text.empty()) return S_FALSE;
  *out = Libraries().alloc_string(text.data(), static_cast<UINT>(text.size()));
  return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

// One pointer serves all three interfaces, since IAccessible derives from IDispatch and that from
// IUnknown. The caller gets a reference of its own.
HRESULT AccessibleObject::QueryInterface(REFIID riid, void** object) {
  if (object == nullptr) return E_POINTER;
  if (IsEqualIID(riid, __uuidof(IUnknown)) || IsEqualIID(riid, __uuidof(IDispatch)) ||
      IsEqualIID(riid, __uuidof(IAccessible))) {
    *object = static_cast<IAccessible*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ULONG AccessibleObject::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&references_)); }

ULONG AccessibleObject::Release() {
  // The count is kept in a local because the object may be gone after the delete. It starts at 1:
  // one QueryInterface makes it 2, and the second Release after that reaches 0.
  const LONG left = InterlockedDecrement(&references_);
  if (left == 0) delete this;
  return static_cast<ULONG>(left);
}

HRESULT AccessibleObject::GetTypeInfoCount(UINT* count) {
  if (count == nullptr) return E_POINTER;
  *count = 0;
  return S_OK;
}

HRESULT AccessibleObject::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  if (info != nullptr) *info = nullptr;
  return E_NOTIMPL;
}

HRESULT AccessibleObject::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return E_NOTIMPL; }

HRESULT AccessibleObject::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) {
  return E_NOTIMPL;
}

HRESULT AccessibleObject::get_accParent(IDispatch** parent) {
  if (parent == nullptr) return E_POINTER;
  *parent = nullptr;
  if (inner_ != nullptr) return inner_->get_accParent(parent);
  // A standalone object lies in its window's client area.
  IAccessible* client = Standard(window_);
  // The reference from Standard passes straight to the caller, so no AddRef is needed.
  if (client == nullptr) return S_FALSE;
  *parent = client;
  return S_OK;
}

HRESULT AccessibleObject::get_accChildCount(long* count) {
  if (count == nullptr) return E_POINTER;
  if (inner_ != nullptr) return inner_->get_accChildCount(count);
  *count = 0;
  return S_OK;
}

HRESULT AccessibleObject::get_accChild(VARIANT child, IDispatch** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  if (inner_ != nullptr) return inner_->get_accChild(child, object);
  return E_INVALIDARG;
}

HRESULT AccessibleObject::get_accName(VARIANT child, BSTR* name) {
  // The object itself is tested before inner_, otherwise the system's name would hide the stored
  // one. Description and role keep the same order.
  if (IsSelf(child)) return Text(name_, name);
  if (inner_ != nullptr) return inner_->get_accName(child, name);
  return E_INVALIDARG;
}

HRESULT AccessibleObject::get_accValue(VARIANT child, BSTR* value) {
  if (inner_ != nullptr) return inner_->get_accValue(child, value);
  if (value != nullptr) *value = nullptr;
  return IsSelf(child) ? DISP_E_MEMBERNOTFOUND : E_INVALIDARG;
}

HRESULT AccessibleObject::get_accDescription(VARIANT child, BSTR* description) {
  if (IsSelf(child)) return Text(description_, description);
  if (inner_ != nullptr) return inner_->get_accDescription(child, description);
  return E_INVALIDARG;
}

HRESULT AccessibleObject::get_accRole(VARIANT child, VARIANT* role) {
  if (role == nullptr) return E_POINTER;
  if (IsSelf(child)) {
    role->vt = VT_I4;
    role->lVal = role_;
    return S_OK;
  }
  if (inner_ != nullptr) return inner_->get_accRole(child, role);
  role->vt = VT_EMPTY;
  return E_INVALIDARG;
}

HRESULT AccessibleObject::get_accState(VARIANT child, VARIANT* state) {
  if (state == nullptr) return E_POINTER;
  // Unlike the role, the state comes from inner_ even for the object itself; only a standalone
  // object reports the fixed read-only state.
  if (inner_ != nullptr) return inner_->get_accState(child, state);
  state->vt = VT_EMPTY;
  if (!IsSelf(child)) return E_INVALIDARG;
  state->vt = VT_I4;
  state->lVal = STATE_SYSTEM_READONLY;
  return S_OK;
}

HRESULT AccessibleObject::get_accHelp(VARIANT child, BSTR* help) {
  if (inner_ != nullptr) return inner_->get_accHelp(child, help);
  if (help != nullptr) *help = nullptr;
  return IsSelf(child) ? S_FALSE : E_INVALIDARG;
}

HRESULT AccessibleObject::get_accHelpTopic(BSTR* file, VARIANT child, long* topic) {
  if (inner_ != nullptr) return inner_->get_accHelpTopic(file, child, topic);
  if (file != nullptr) *file = nullptr;
  if (topic != nullptr) *topic = -1;
  return IsSelf(child) ? S_FALSE : E_INVALIDARG;
}

HRESULT AccessibleObject::get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) {
  if (inner_ != nullptr) return inner_->get_accKeyboardShortcut(child, shortcut);
  if (shortcut != nullptr) *shortcut = nullptr;
  return IsSelf(child) ? S_FALSE : E_INVALIDARG;
}

HRESULT AccessibleObject::get_accFocus(VARIANT* child) {
  if (inner_ != nullptr) return inner_->get_accFocus(child);
  if (child == nullptr) return E_POINTER;
  child->vt = VT_EMPTY;
  return S_FALSE;
}

HRESULT AccessibleObject::get_accSelection(VARIANT* children) {
  if (inner_ != nullptr) return inner_->get_accSelection(children);
  if (children == nullptr) return E_POINTER;
  children->vt = VT_EMPTY;
  return S_FALSE;
}

HRESULT AccessibleObject::get_accDefaultAction(VARIANT child, BSTR* action) {
  if (inner_ != nullptr) return inner_->get_accDefaultAction(child, action);
  if (action != nullptr) *action = nullptr;
  return IsSelf(child) ? S_FALSE : E_INVALIDARG;
}

HRESULT AccessibleObject::accSelect(long flags, VARIANT child) {
  if (inner_ != nullptr) return inner_->accSelect(flags, child);
  return IsSelf(child) ? DISP_E_MEMBERNOTFOUND : E_INVALIDARG;
}

HRESULT AccessibleObject::accLocation(long* left, long* top, long* width, long* height, VARIANT child) {
  if (inner_ != nullptr) return inner_->accLocation(left, top, width, height, child);
  if (left == nullptr || top == nullptr || width == nullptr || height == nullptr) return E_POINTER;
  if (!IsSelf(child)) return E_INVALIDARG;
  RECT client{};
  GetClientRect(window_, &client);
  // Turns the client rectangle into screen coordinates by treating it as two points. A 300 by 200
  // client area at screen position (100, 50) becomes 100, 50, 400, 250, which gives back width 300
  // and height 200.
  MapWindowPoints(window_, nullptr, reinterpret_cast<POINT*>(&client), 2);
  *left = client.left;
  *top = client.top;
  *width = client.right - client.left;
  *height = client.bottom - client.top;
  return S_OK;
}

HRESULT AccessibleObject::accNavigate(long direction, VARIANT start, VARIANT* end) {
  if (inner_ != nullptr) return inner_->accNavigate(direction, start, end);
  if (end == nullptr) return E_POINTER;
  // A standalone object has no neighbours to move to, so the result is empty.
  end->vt = VT_EMPTY;
  return S_FALSE;
}

HRESULT AccessibleObject::accHitTest(long left, long top, VARIANT* child) {
  if (inner_ != nullptr) return inner_->accHitTest(left, top, child);
  if (child == nullptr) return E_POINTER;
  child->vt = VT_EMPTY;
  return S_FALSE;
}

HRESULT AccessibleObject::accDoDefaultAction(VARIANT child) {
  if (inner_ != nullptr) return inner_->accDoDefaultAction(child);
  return IsSelf(child) ? DISP_E_MEMBERNOTFOUND : E_INVALIDARG;
}

// Clients can't change the name or the value, and the attempt isn't passed to inner_ either.
HRESULT AccessibleObject::put_accName(VARIANT, BSTR) { return E_NOTIMPL; }

HRESULT AccessibleObject::put_accValue(VARIANT, BSTR) { return E_NOTIMPL; }
