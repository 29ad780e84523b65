// SPDX-License-Identifier: GPL-3.0-or-later
// A small automation server for the tests of the COM automation: an application object with a document, registered
// for the CAD program's identifier "AutoCAD.Application" under a class of its own, and behaviours that a test
// chooses. Plain Win32; IDispatch is written out by hand and marshalled by the system's automation marshaller.
//
//   com_test_server /register FOLDER   registers the class as a local server that COM starts with FOLDER
//   com_test_server /unregister        removes that registration
//   com_test_server FOLDER -Embedding  as COM starts it: the class object for one creation, the application object
//                                      registered as running; ends once it has been without a client for 10 seconds
//                                      (or got none within 30)
//   com_test_server FOLDER             as started by hand: the application object registered as running; ends when
//                                      a WM_QUIT is posted to its thread
//
// Every server appends its events to FOLDER\log.txt, one line each, "<process id> <event>"; start comes once the
// server is registered, with the thread that a WM_QUIT goes to:
//   start <thread id> embedding|hand     exit
//   resolve <name as asked>              connections <count of the clients' connections>
//   get ActiveDocument|Visible|Name      put Visible -1|0         call SendCommand <text>
// where in a text a backslash, a control character and DEL are written \\, \r, \n, \t or \xNN.
//
// FOLDER\mode.txt, read at the start, chooses how it starts, in words that may be combined:
//   exit          ends at once with status 3, registering nothing;
//   slow <ms>     waits that long before registering anything;
//   linger <ms>   stays that long without a client instead of 10 seconds (0: ends with its last client);
//   hangdocument  every read of ActiveDocument hangs;
//   late <ms>     answers every call (a name's look-up too) that much later.
// SendCommand acts on these texts:
//   hang                                 hangs;
//   quit                                 ends the process while the call is under way;
//   fail|<scode>|<wcode>|<description>   fails with an exception of that description (none when empty) and codes
//                                        (hexadecimal and decimal);
//   deferred|<description>               the same with scode E_FAIL, the description filled in only when asked for.
// A hang lasts until the event "SegmentorComTestServer.<process id>.release" is set, once for each hang.
#include "cad/cadprogram.h"
#include "win/utf16.h"

#include <windows.h>

#include <objbase.h>
#include <oleauto.h>
#include <shellapi.h>

#include <atomic>
#include <cstdio>
#include <cwchar>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// {35F11CFC-CFFA-42F9-AA3A-654EBC506E03}
const CLSID kClassId = {0x35f11cfc, 0xcffa, 0x42f9, {0xaa, 0x3a, 0x65, 0x4e, 0xbc, 0x50, 0x6e, 0x03}};
const wchar_t kClassIdText[] = L"{35F11CFC-CFFA-42F9-AA3A-654EBC506E03}";
namespace member = segmentor::cad::member;

// A name of the CAD program's (plain ASCII) as COM's wide string.
std::wstring wide(std::string_view name) {
    return std::wstring(name.begin(), name.end());
}

const std::wstring kProgId = wide(segmentor::cad::kCadProgId);
const wchar_t kClassesKey[] = L"Software\\Classes\\";

// A thread message that tells the main loop that the last client has gone.
constexpr UINT kClientsGone = WM_APP + 1;
// How long a server that COM started waits for its first client.
constexpr UINT kFirstClientMs = 30000;

std::wstring gFolder;
DWORD gMainThread = 0;
HANDLE gRelease = nullptr;
bool gHangDocument = false;
DWORD gLateMs = 0;
bool gEmbedding = false;
std::atomic<long> gConnections = 0;
// How long a server that COM started stays without a client: as the CAD program does, it outlasts the program that
// launched it and let it go, at least until that program attaches again.
UINT gLingerMs = 10000;

std::wstring escaped(std::wstring_view text) {
    std::wstring out;
    for (const wchar_t c : text) {
        if (c == L'\\') {
            out += L"\\\\";
        } else if (c == L'\r') {
            out += L"\\r";
        } else if (c == L'\n') {
            out += L"\\n";
        } else if (c == L'\t') {
            out += L"\\t";
        } else if (c < 0x20 || c == 0x7f) {
            wchar_t code[8];
            std::swprintf(code, 8, L"\\x%02x", unsigned(c));
            out += code;
        } else {
            out += c;
        }
    }
    return out;
}

void log(const std::wstring& event) {
    const std::string line = std::to_string(GetCurrentProcessId()) + " " + segmentor::win::toUtf8(event) + "\n";
    const HANDLE file = CreateFileW((gFolder + L"\\log.txt").c_str(), FILE_APPEND_DATA,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    WriteFile(file, line.data(), DWORD(line.size()), &written, nullptr);
    CloseHandle(file);
}

std::string readMode() {
    const HANDLE file = CreateFileW((gFolder + L"\\mode.txt").c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return {};
    char buffer[256];
    DWORD read = 0;
    ReadFile(file, buffer, sizeof buffer - 1, &read, nullptr);
    CloseHandle(file);
    return std::string(buffer, read);
}

void hang() {
    WaitForSingleObject(gRelease, INFINITE);
}

BSTR allocString(std::wstring_view text) {
    return SysAllocStringLen(text.data(), UINT(text.size()));
}

// The clients' connections to all objects of the server: when the last goes, a server that COM started ends.
void connectionsChanged(long count) {
    log(L"connections " + std::to_wstring(count));
    if (count == 0)
        PostThreadMessageW(gMainThread, kClientsGone, 0, 0);
}

struct Member {
    std::wstring name;
    DISPID id;
};

// An object reached through IDispatch alone, with no type information, that counts its clients' connections.
class Object : public IDispatch, public IExternalConnection {
public:
    explicit Object(std::vector<Member> members) : members_(std::move(members)) {}
    virtual ~Object() = default;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        if (object == nullptr)
            return E_POINTER;
        if (id == IID_IUnknown || id == IID_IDispatch) {
            *object = static_cast<IDispatch*>(this);
        } else if (id == IID_IExternalConnection) {
            *object = static_cast<IExternalConnection*>(this);
        } else {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    // The objects live as long as the process; the count is kept for the record only.
    ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(++references_); }
    ULONG STDMETHODCALLTYPE Release() override { return ULONG(--references_); }

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
        *info = nullptr;
        return DISP_E_BADINDEX;
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
        Sleep(gLateMs);
        if (count == 0)
            return E_INVALIDARG;
        log(L"resolve " + escaped(names[0]));
        for (UINT i = 0; i < count; ++i)
            ids[i] = DISPID_UNKNOWN;
        for (const Member& known : members_)
            if (lstrcmpiW(known.name.c_str(), names[0]) == 0)
                ids[0] = known.id;
        return ids[0] == DISPID_UNKNOWN || count > 1 ? DISP_E_UNKNOWNNAME : S_OK;
    }

    DWORD STDMETHODCALLTYPE AddConnection(DWORD kind, DWORD) override {
        if (kind & EXTCONN_STRONG)
            connectionsChanged(++gConnections);
        return 0;
    }
    DWORD STDMETHODCALLTYPE ReleaseConnection(DWORD kind, DWORD, BOOL) override {
        if (kind & EXTCONN_STRONG)
            connectionsChanged(--gConnections);
        return 0;
    }

protected:
    std::wstring nameOf(DISPID id) const {
        for (const Member& known : members_)
            if (known.id == id)
                return known.name;
        return L"?";
    }

    static bool isGet(WORD kind) { return (kind & (DISPATCH_PROPERTYGET | DISPATCH_METHOD)) != 0; }
    static bool isPut(WORD kind) { return (kind & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0; }

private:
    std::vector<Member> members_;
    std::atomic<long> references_ = 0;
};

HRESULT failWith(EXCEPINFO* exception, std::wstring_view arguments) {
    // <scode>|<wcode>|<description>
    const size_t first = arguments.find(L'|');
    const size_t second = arguments.find(L'|', first + 1);
    const std::wstring scode(arguments.substr(0, first));
    const std::wstring wcode(arguments.substr(first + 1, second - first - 1));
    const std::wstring_view description = arguments.substr(second + 1);
    if (exception != nullptr) {
        *exception = {};
        exception->bstrSource = SysAllocString(L"Segmentor test server");
        exception->bstrDescription = description.empty() ? nullptr : allocString(description);
        exception->scode = HRESULT(std::wcstoul(scode.c_str(), nullptr, 16));
        exception->wCode = WORD(std::wcstoul(wcode.c_str(), nullptr, 10));
    }
    return DISP_E_EXCEPTION;
}

std::wstring gDeferredDescription;

HRESULT STDMETHODCALLTYPE fillDeferred(EXCEPINFO* exception) {
    exception->bstrDescription = allocString(gDeferredDescription);
    return S_OK;
}

HRESULT failDeferred(EXCEPINFO* exception, std::wstring_view description) {
    gDeferredDescription = description;
    if (exception != nullptr) {
        *exception = {};
        exception->scode = E_FAIL;
        exception->pfnDeferredFillIn = fillDeferred;
    }
    return DISP_E_EXCEPTION;
}

constexpr DISPID kSendCommand = 1;
constexpr DISPID kName = 2;

class Document final : public Object {
public:
    Document() : Object({{wide(member::kSendCommand), kSendCommand}, {wide(member::kName), kName}}) {}

    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD kind, DISPPARAMS* arguments, VARIANT* result,
                                     EXCEPINFO* exception, UINT* wrongArgument) override {
        Sleep(gLateMs);
        if (id == kName) {
            if (isPut(kind))
                return DISP_E_MEMBERNOTFOUND;
            if (arguments->cArgs != 0)
                return DISP_E_BADPARAMCOUNT;
            log(L"get " + nameOf(kName));
            if (result != nullptr) {
                V_VT(result) = VT_BSTR;
                V_BSTR(result) = SysAllocString(L"Drawing1.dwg");
            }
            return S_OK;
        }
        if (id != kSendCommand || isPut(kind) || !(kind & DISPATCH_METHOD))
            return DISP_E_MEMBERNOTFOUND;
        if (arguments->cArgs != 1)
            return DISP_E_BADPARAMCOUNT;
        if (arguments->cNamedArgs != 0)
            return DISP_E_NONAMEDARGS;
        VARIANT text;
        VariantInit(&text);
        if (FAILED(VariantChangeType(&text, &arguments->rgvarg[0], 0, VT_BSTR))) {
            *wrongArgument = 0;
            return DISP_E_TYPEMISMATCH;
        }
        const std::wstring command(V_BSTR(&text), SysStringLen(V_BSTR(&text)));
        VariantClear(&text);
        log(L"call " + nameOf(kSendCommand) + L" " + escaped(command));
        return act(command, exception);
    }

private:
    static HRESULT act(std::wstring_view command, EXCEPINFO* exception) {
        if (command == L"hang")
            hang();
        else if (command == L"quit")
            ExitProcess(3);
        else if (command.starts_with(L"fail|"))
            return failWith(exception, command.substr(5));
        else if (command.starts_with(L"deferred|"))
            return failDeferred(exception, command.substr(9));
        return S_OK;
    }
};

constexpr DISPID kActiveDocument = 1;
constexpr DISPID kVisible = 2;

class Application final : public Object {
public:
    Application() : Object({{wide(member::kActiveDocument), kActiveDocument}, {wide(member::kVisible), kVisible}}) {}

    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD kind, DISPPARAMS* arguments, VARIANT* result,
                                     EXCEPINFO*, UINT* wrongArgument) override {
        Sleep(gLateMs);
        if (id == kActiveDocument)
            return activeDocument(kind, *arguments, result);
        if (id != kVisible)
            return DISP_E_MEMBERNOTFOUND;
        if (isPut(kind))
            return setVisible(*arguments, wrongArgument);
        if (!(kind & DISPATCH_PROPERTYGET))
            return DISP_E_MEMBERNOTFOUND;
        if (arguments->cArgs != 0)
            return DISP_E_BADPARAMCOUNT;
        log(L"get " + nameOf(kVisible));
        if (result != nullptr) {
            V_VT(result) = VT_BOOL;
            V_BOOL(result) = visible_ ? VARIANT_TRUE : VARIANT_FALSE;
        }
        return S_OK;
    }

    // Cuts every client off both objects.
    void disconnect() {
        CoDisconnectObject(static_cast<IDispatch*>(this), 0);
        CoDisconnectObject(static_cast<IDispatch*>(&document_), 0);
    }

private:
    HRESULT activeDocument(WORD kind, const DISPPARAMS& arguments, VARIANT* result) {
        if (isPut(kind))
            return DISP_E_MEMBERNOTFOUND;
        if (arguments.cArgs != 0)
            return DISP_E_BADPARAMCOUNT;
        log(L"get " + nameOf(kActiveDocument));
        if (gHangDocument)
            hang();
        if (result != nullptr) {
            document_.AddRef();
            V_VT(result) = VT_DISPATCH;
            V_DISPATCH(result) = &document_;
        }
        return S_OK;
    }

    HRESULT setVisible(const DISPPARAMS& arguments, UINT* wrongArgument) {
        if (arguments.cArgs != 1 || arguments.cNamedArgs != 1 || arguments.rgdispidNamedArgs[0] != DISPID_PROPERTYPUT)
            return DISP_E_BADPARAMCOUNT;
        VARIANT value;
        VariantInit(&value);
        if (FAILED(VariantChangeType(&value, &arguments.rgvarg[0], 0, VT_BOOL))) {
            *wrongArgument = 0;
            return DISP_E_TYPEMISMATCH;
        }
        visible_ = V_BOOL(&value) != VARIANT_FALSE;
        log(L"put " + nameOf(kVisible) + L" " + std::to_wstring(V_BOOL(&value)));
        return S_OK;
    }

    Document document_;
    bool visible_ = false;
};

Application gApplication;

class Factory final : public IClassFactory {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        if (id == IID_IUnknown || id == IID_IClassFactory) {
            *object = static_cast<IClassFactory*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID id, void** object) override {
        if (outer != nullptr)
            return CLASS_E_NOAGGREGATION;
        return gApplication.QueryInterface(id, object);
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
        connectionsChanged(lock ? ++gConnections : --gConnections);
        return S_OK;
    }
};

Factory gFactory;

bool setValue(const std::wstring& key, const std::wstring& value) {
    return RegSetKeyValueW(HKEY_LOCAL_MACHINE, key.c_str(), nullptr, REG_SZ, value.c_str(),
                           DWORD((value.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

std::wstring classKey() {
    return std::wstring(kClassesKey) + L"CLSID\\" + kClassIdText;
}

// HKEY_CLASSES_ROOT shows the machine's classes (under Wine 8 not the user's), so the class goes there.
int registerServer(const std::wstring& folder) {
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    const std::wstring progIdKey = kClassesKey + kProgId;
    const bool done = setValue(progIdKey, L"Segmentor test server") && setValue(progIdKey + L"\\CLSID", kClassIdText) &&
                      setValue(classKey(), L"Segmentor test server") && setValue(classKey() + L"\\ProgID", kProgId) &&
                      setValue(classKey() + L"\\LocalServer32", L"\"" + std::wstring(path) + L"\" \"" + folder + L"\"");
    return done ? 0 : 1;
}

int unregisterServer() {
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, (kClassesKey + kProgId).c_str());
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, classKey().c_str());
    return 0;
}

// Serves calls until told to quit, or, started by COM, until it has been without a client for a while.
void serve() {
    // The timer that ends a server without a client when it elapses.
    UINT_PTR idle = gEmbedding ? SetTimer(nullptr, 0, kFirstClientMs, nullptr) : 0;
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (message.hwnd == nullptr && message.message == kClientsGone) {
            if (!gEmbedding || gConnections != 0)
                continue;
            if (gLingerMs == 0)
                return;
            KillTimer(nullptr, idle);
            idle = SetTimer(nullptr, 0, gLingerMs, nullptr);
        } else if (message.hwnd == nullptr && message.message == WM_TIMER && message.wParam == idle) {
            if (gConnections == 0)
                return;
            KillTimer(nullptr, idle);
            idle = 0;
        } else {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}

int run() {
    std::istringstream mode(readMode());
    for (std::string word; mode >> word;) {
        unsigned long ms = 0;
        if (word == "exit")
            return 3;
        if (word == "slow" && mode >> ms)
            Sleep(DWORD(ms));
        if (word == "linger" && mode >> ms)
            gLingerMs = UINT(ms);
        if (word == "late" && mode >> ms)
            gLateMs = DWORD(ms);
        gHangDocument = gHangDocument || word == "hangdocument";
    }
    gRelease =
        CreateEventW(nullptr, FALSE, FALSE,
                     (L"SegmentorComTestServer." + std::to_wstring(GetCurrentProcessId()) + L".release").c_str());
    gMainThread = GetCurrentThreadId();
    // The thread's message queue, before anyone can post to it.
    MSG message;
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);

    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)))
        return 1;
    DWORD classCookie = 0;
    DWORD runningCookie = 0;
    if (gEmbedding &&
        FAILED(CoRegisterClassObject(kClassId, &gFactory, CLSCTX_LOCAL_SERVER, REGCLS_SINGLEUSE, &classCookie)))
        return 1;
    if (FAILED(
            RegisterActiveObject(static_cast<IDispatch*>(&gApplication), kClassId, ACTIVEOBJECT_WEAK, &runningCookie)))
        return 1;
    // Calls are served from here on, so a client may count on what the line says.
    log(L"start " + std::to_wstring(gMainThread) + (gEmbedding ? L" embedding" : L" hand"));
    serve();
    RevokeActiveObject(runningCookie, nullptr);
    if (classCookie != 0)
        CoRevokeClassObject(classCookie);
    gApplication.disconnect();
    log(L"exit");
    CoUninitialize();
    return 0;
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::wstring> words(arguments + 1, arguments + count);
    LocalFree(arguments);
    if (words.size() == 2 && words[0] == L"/register")
        return registerServer(words[1]);
    if (words.size() == 1 && words[0] == L"/unregister")
        return unregisterServer();
    if (words.empty())
        return 2;
    gFolder = words[0];
    for (const std::wstring& word : words)
        gEmbedding =
            gEmbedding || lstrcmpiW(word.c_str(), L"-Embedding") == 0 || lstrcmpiW(word.c_str(), L"/Embedding") == 0;
    return run();
}
