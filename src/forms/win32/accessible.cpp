// SPDX-License-Identifier: MIT
// The controls' accessible objects. Names given by Dynamic Annotation (IAccPropServices) are
// lost wherever that service is missing (Wine has none), so each control answers WM_GETOBJECT
// itself: with the standard object of its window wrapped, which keeps everything the system
// answers (state, place, focus, keyboard shortcut, default action, navigation) and puts the
// model's name, the role and a label's value over it. A label also answers UI Automation's own
// request with an element provider: its name, the text control type, its caption as a read-only
// value, and LiveSetting polite, which no MSAA object can say.
#include "forms/win32/accessible.h"

#include "forms/win32/text.h"

#include <initguid.h>
#include <oleacc.h>
#include <uiautomationcore.h>

namespace forms::win32 {

namespace {

// UI Automation's identifiers, as its documentation numbers them.
constexpr PROPERTYID kNameProperty = 30005;
constexpr PROPERTYID kControlTypeProperty = 30003;
constexpr PROPERTYID kAutomationIdProperty = 30011;
constexpr PROPERTYID kLiveSettingProperty = 30135;
constexpr PROPERTYID kValueProperty = 30045;
constexpr PROPERTYID kIsValuePatternAvailableProperty = 30043;
constexpr PATTERNID kValuePattern = 10002;
constexpr LONG kTextControlType = 50020;
constexpr EVENTID kLiveRegionChangedEvent = 20024;
constexpr LONG kLivePolite = 1, kLiveOff = 0;
// The object id UI Automation asks WM_GETOBJECT for.
constexpr LONG kUiaRootObjectId = -25;

// IValueProvider, as UI Automation's documentation defines it (the compiler's headers lack it).
// {C7935180-6FB3-4201-B174-7DF73ADBF64A}
DEFINE_GUID(IID_ValueProvider, 0xc7935180, 0x6fb3, 0x4201, 0xb1, 0x74, 0x7d, 0xf7, 0x3a, 0xdb, 0xf6, 0x4a);
struct IValueProviderAbi : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE SetValue(LPCWSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Value(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_IsReadOnly(BOOL* read_only) = 0;
};

// The system's functions, looked up at the first request: the program imports none of their
// libraries, which would load at every start.
struct System {
    HRESULT(WINAPI* CoInitialize)(LPVOID) = nullptr;
    HRESULT(WINAPI* CreateStdAccessibleObject)(HWND, LONG, REFIID, void**) = nullptr;
    LRESULT(WINAPI* LresultFromObject)(REFIID, WPARAM, LPUNKNOWN) = nullptr;
    BSTR(WINAPI* SysAllocString)(const OLECHAR*) = nullptr;
    LRESULT(WINAPI* UiaReturnRawElementProvider)(HWND, WPARAM, LPARAM, IRawElementProviderSimple*) = nullptr;
    HRESULT(WINAPI* UiaHostProviderFromHwnd)(HWND, IRawElementProviderSimple**) = nullptr;
    HRESULT(WINAPI* UiaRaiseAutomationEvent)(IRawElementProviderSimple*, EVENTID) = nullptr;
    BOOL(WINAPI* UiaClientsAreListening)() = nullptr;

    bool Msaa() const { return CreateStdAccessibleObject != nullptr && LresultFromObject != nullptr && SysAllocString; }
    bool Uia() const { return UiaReturnRawElementProvider != nullptr && SysAllocString != nullptr; }
};

template <typename Function>
void Find(Function& function, HMODULE library, const char* name)
{
    function = library == nullptr ? nullptr
                                  : reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

const System& Sys()
{
    static const System system = [] {
        System s;
        Find(s.CoInitialize, LoadLibraryW(L"ole32.dll"), "CoInitialize");
        // A thread that has COM already (S_FALSE, or another apartment's mode) can serve as well.
        const HRESULT com = s.CoInitialize != nullptr ? s.CoInitialize(nullptr) : E_FAIL;
        if (FAILED(com) && com != RPC_E_CHANGED_MODE)
            return System{};
        HMODULE oleacc = LoadLibraryW(L"oleacc.dll");
        Find(s.CreateStdAccessibleObject, oleacc, "CreateStdAccessibleObject");
        Find(s.LresultFromObject, oleacc, "LresultFromObject");
        Find(s.SysAllocString, LoadLibraryW(L"oleaut32.dll"), "SysAllocString");
        return s;
    }();
    return system;
}

const System& Automation()
{
    static const System system = [] {
        System s = Sys();
        HMODULE core = s.SysAllocString != nullptr ? LoadLibraryW(L"uiautomationcore.dll") : nullptr;
        Find(s.UiaReturnRawElementProvider, core, "UiaReturnRawElementProvider");
        Find(s.UiaHostProviderFromHwnd, core, "UiaHostProviderFromHwnd");
        Find(s.UiaRaiseAutomationEvent, core, "UiaRaiseAutomationEvent");
        Find(s.UiaClientsAreListening, core, "UiaClientsAreListening");
        return s;
    }();
    return system;
}

// A control's name: the model's, else, for a label, what it shows, as the system names a text.
std::wstring NameOf(HWND handle, const std::wstring& name)
{
    return name.empty() ? WideWindowText(handle) : name;
}

bool IsSelf(const VARIANT& child)
{
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

HRESULT Text(const std::wstring& text, BSTR* out)
{
    if (out == nullptr)
        return E_POINTER;
    *out = Sys().SysAllocString(text.c_str());
    return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

// An object's reference count: it goes with its last reference, made with the first.
class Counted {
protected:
    virtual ~Counted() = default;
    ULONG Up() { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
    ULONG Down()
    {
        const LONG left = InterlockedDecrement(&references_);
        if (left == 0)
            delete this;
        return static_cast<ULONG>(left);
    }
    // QueryInterface's answer: the interface chosen, counted, or none.
    static HRESULT Give(IUnknown* chosen, void** out)
    {
        if (out == nullptr)
            return E_POINTER;
        *out = chosen;
        if (chosen == nullptr)
            return E_NOINTERFACE;
        chosen->AddRef();
        return S_OK;
    }

private:
    LONG references_ = 1;
};

} // namespace

// The standard object of a control's window, with the name, role and value the program gives.
class ControlAccessible final : public IAccessible, public IOleWindow, Counted {
public:
    ControlAccessible(IAccessible* standard, HWND handle, Accessibility::Kind kind, std::wstring name)
        : standard_(standard), handle_(handle), kind_(kind), name_(std::move(name))
    {
    }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        IUnknown* chosen = nullptr;
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IAccessible)
            chosen = static_cast<IAccessible*>(this);
        else if (iid == IID_IOleWindow)
            chosen = static_cast<IOleWindow*>(this);
        return Give(chosen, out);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return Up(); }
    ULONG STDMETHODCALLTYPE Release() override { return Down(); }

    // IOleWindow: the window a client finds the object by.
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override
    {
        if (window == nullptr)
            return E_POINTER;
        *window = handle_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    // IDispatch
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override { return standard_->GetTypeInfoCount(count); }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override
    {
        return standard_->GetTypeInfo(index, locale, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override
    {
        return standard_->GetIDsOfNames(iid, names, count, locale, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params,
                                     VARIANT* result, EXCEPINFO* exception, UINT* wrong) override
    {
        return standard_->Invoke(id, iid, locale, flags, params, result, exception, wrong);
    }

    // IAccessible: the program's own answers.
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override
    {
        if (!IsSelf(child) || (name_.empty() && kind_ != Accessibility::Kind::Label))
            return standard_->get_accName(child, name);
        return Text(NameOf(handle_, name_), name);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override
    {
        if (!IsSelf(child) || kind_ == Accessibility::Kind::Edit)
            return standard_->get_accRole(child, role);
        if (role == nullptr)
            return E_POINTER;
        role->vt = VT_I4;
        role->lVal = kind_ == Accessibility::Kind::Label ? ROLE_SYSTEM_STATICTEXT : ROLE_SYSTEM_PUSHBUTTON;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override
    {
        // A label's value is what it shows: a result box's name says which result it is.
        if (!IsSelf(child) || kind_ != Accessibility::Kind::Label)
            return standard_->get_accValue(child, value);
        return Text(WideWindowText(handle_), value);
    }

    // IAccessible: the standard object's answers, itself in them standing for this one.
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override { return standard_->get_accParent(parent); }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override { return standard_->get_accChildCount(count); }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override
    {
        return standard_->get_accChild(child, object);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override
    {
        return standard_->get_accDescription(child, text);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override
    {
        return standard_->get_accState(child, state);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* text) override
    {
        return standard_->get_accHelp(child, text);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override
    {
        return standard_->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* text) override
    {
        return standard_->get_accKeyboardShortcut(child, text);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override
    {
        return Self(standard_->get_accFocus(child), child);
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override
    {
        return Self(standard_->get_accSelection(children), children);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* text) override
    {
        return standard_->get_accDefaultAction(child, text);
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override
    {
        return standard_->accSelect(flags, child);
    }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override
    {
        return standard_->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override
    {
        return standard_->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG left, LONG top, VARIANT* child) override
    {
        return Self(standard_->accHitTest(left, top, child), child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override
    {
        return standard_->accDoDefaultAction(child);
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override
    {
        return standard_->put_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override
    {
        return standard_->put_accValue(child, value);
    }

private:
    ~ControlAccessible() override { standard_->Release(); }

    // Where the standard object gives itself as the answer, the answer is this object.
    HRESULT Self(HRESULT got, VARIANT* answer)
    {
        if (SUCCEEDED(got) && answer != nullptr && answer->vt == VT_DISPATCH && answer->pdispVal != nullptr) {
            IUnknown* theirs = nullptr;
            IUnknown* standard = nullptr;
            answer->pdispVal->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&theirs));
            standard_->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&standard));
            if (theirs != nullptr && theirs == standard) {
                answer->pdispVal->Release();
                answer->vt = VT_I4;
                answer->lVal = CHILDID_SELF;
            }
            if (theirs != nullptr)
                theirs->Release();
            if (standard != nullptr)
                standard->Release();
        }
        return got;
    }

    IAccessible* standard_;
    HWND handle_;
    Accessibility::Kind kind_;
    std::wstring name_;
};

// A label as UI Automation sees it, on top of what the system says of its window.
class LabelAutomation final : public IRawElementProviderSimple, public IValueProviderAbi, Counted {
public:
    LabelAutomation(HWND handle, std::wstring name, std::wstring id, bool live)
        : handle_(handle), name_(std::move(name)), id_(std::move(id)), live_(live)
    {
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        IUnknown* chosen = nullptr;
        if (iid == IID_IUnknown || iid == IID_IRawElementProviderSimple)
            chosen = static_cast<IRawElementProviderSimple*>(this);
        else if (iid == IID_ValueProvider)
            chosen = static_cast<IValueProviderAbi*>(this);
        return Give(chosen, out);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return Up(); }
    ULONG STDMETHODCALLTYPE Release() override { return Down(); }

    // IRawElementProviderSimple
    HRESULT STDMETHODCALLTYPE get_ProviderOptions(ProviderOptions* options) override
    {
        if (options == nullptr)
            return E_POINTER;
        *options = ProviderOptions_ServerSideProvider;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetPatternProvider(PATTERNID pattern, IUnknown** provider) override
    {
        if (provider == nullptr)
            return E_POINTER;
        *provider = nullptr;
        if (pattern == kValuePattern) {
            *provider = static_cast<IValueProviderAbi*>(this);
            AddRef();
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetPropertyValue(PROPERTYID property, VARIANT* value) override
    {
        if (value == nullptr)
            return E_POINTER;
        value->vt = VT_EMPTY; // not this provider's: the system's own for the window
        switch (property) {
        case kNameProperty:
            return Bstr(NameOf(handle_, name_), value);
        case kAutomationIdProperty:
            return Bstr(id_, value);
        case kValueProperty:
            return Bstr(WideWindowText(handle_), value);
        case kControlTypeProperty:
            value->vt = VT_I4;
            value->lVal = kTextControlType;
            return S_OK;
        case kLiveSettingProperty:
            value->vt = VT_I4;
            value->lVal = live_ ? kLivePolite : kLiveOff;
            return S_OK;
        case kIsValuePatternAvailableProperty:
            value->vt = VT_BOOL;
            value->boolVal = VARIANT_TRUE;
            return S_OK;
        default:
            return S_OK;
        }
    }
    HRESULT STDMETHODCALLTYPE get_HostRawElementProvider(IRawElementProviderSimple** host) override
    {
        if (host == nullptr)
            return E_POINTER;
        *host = nullptr;
        const auto from = Automation().UiaHostProviderFromHwnd;
        return from != nullptr ? from(handle_, host) : S_OK;
    }

    // IValueProvider: what the box shows, which no one but the program writes.
    HRESULT STDMETHODCALLTYPE SetValue(LPCWSTR) override { return UIA_E_ELEMENTNOTENABLED; }
    HRESULT STDMETHODCALLTYPE get_Value(BSTR* value) override { return Text(WideWindowText(handle_), value); }
    HRESULT STDMETHODCALLTYPE get_IsReadOnly(BOOL* read_only) override
    {
        if (read_only == nullptr)
            return E_POINTER;
        *read_only = TRUE;
        return S_OK;
    }

private:
    // The element-not-enabled error of UI Automation's documentation.
    static constexpr HRESULT UIA_E_ELEMENTNOTENABLED = static_cast<HRESULT>(0x80040200);

    ~LabelAutomation() override = default;

    static HRESULT Bstr(const std::wstring& text, VARIANT* value)
    {
        value->bstrVal = Sys().SysAllocString(text.c_str());
        if (value->bstrVal == nullptr)
            return E_OUTOFMEMORY;
        value->vt = VT_BSTR;
        return S_OK;
    }

    HWND handle_;
    std::wstring name_, id_;
    bool live_;
};

Accessibility::Accessibility(Kind kind, std::wstring name, std::wstring id, bool live)
    : kind_(kind), name_(std::move(name)), id_(std::move(id)), live_(live)
{
}

Accessibility::~Accessibility()
{
    // Clients may hold them still; the window they read is gone, and they answer as for one.
    if (object_ != nullptr)
        object_->Release();
    if (automation_ != nullptr)
        automation_->Release();
}

namespace {
// Whether any client has asked any control for its object: until then, nothing of UI Automation
// is loaded for an announcement either.
bool clients_asked = false;
} // namespace

LabelAutomation* Accessibility::Element(HWND handle)
{
    if (automation_ == nullptr && kind_ == Kind::Label && Automation().Uia())
        automation_ = new LabelAutomation(handle, name_, id_, live_);
    return automation_;
}

std::optional<LRESULT> Accessibility::Answer(HWND handle, WPARAM wparam, LPARAM lparam)
{
    const auto id = static_cast<LONG>(lparam);
    if (id == OBJID_CLIENT) {
        clients_asked = true;
        const System& system = Sys();
        if (!system.Msaa())
            return std::nullopt;
        if (object_ == nullptr) {
            IAccessible* standard = nullptr;
            if (FAILED(system.CreateStdAccessibleObject(handle, OBJID_CLIENT, IID_IAccessible,
                                                        reinterpret_cast<void**>(&standard)))
                || standard == nullptr)
                return std::nullopt;
            object_ = new ControlAccessible(standard, handle, kind_, name_);
        }
        return system.LresultFromObject(IID_IAccessible, wparam, static_cast<IAccessible*>(object_));
    }
    if (id == kUiaRootObjectId) {
        clients_asked = true;
        if (LabelAutomation* element = Element(handle))
            return Automation().UiaReturnRawElementProvider(handle, wparam, lparam, element);
    }
    return std::nullopt;
}

void Accessibility::Announce(HWND handle)
{
    if (!live_)
        return;
    NotifyWinEvent(EVENT_OBJECT_LIVEREGIONCHANGED, handle, OBJID_CLIENT, CHILDID_SELF);
    // A client of UI Automation hears it from the label's element too, whether or not it has
    // come to the element yet.
    if (!clients_asked)
        return;
    const System& system = Automation();
    LabelAutomation* element = Element(handle);
    if (element != nullptr && system.UiaRaiseAutomationEvent != nullptr
        && (system.UiaClientsAreListening == nullptr || system.UiaClientsAreListening()))
        system.UiaRaiseAutomationEvent(element, kLiveRegionChangedEvent);
}

} // namespace forms::win32
