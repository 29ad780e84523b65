// SPDX-License-Identifier: GPL-3.0-or-later
#include "com_automation.h"

#include "com_holders.h"
#include "failure_text.h"
#include "system_automation.h"
#include "win/system_message.h"
#include "win/utf16.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <type_traits>
#include <utility>
#include <variant>

namespace segmentor::cad {

namespace com {

// Keeps the process's multithreaded apartment, and with it every proxy that lives there, in being while anything
// holds it, also between the calls, when no thread is in it.
class Apartment {
public:
    Apartment();
    Apartment(const Apartment&) = delete;
    Apartment& operator=(const Apartment&) = delete;
    ~Apartment() { CoDecrementMTAUsage(cookie_); }

private:
    CO_MTA_USAGE_COOKIE cookie_ = nullptr;
};

} // namespace com

namespace {

using com::Apartment;
using com::Bstr;
using com::ComPtr;
using com::ExcepInfo;
using com::Handle;
using com::Variant;

// What a call that gives nothing gives.
using Nothing = std::monostate;

// Whether this thread is a worker of runInMta, inside the multithreaded apartment.
thread_local bool tInWorker = false;

// The program's texts are UTF-8; COM's are UTF-16. No text of this program comes near the conversion's limit.
std::wstring toWide(std::string_view text) {
    try {
        return win::toUtf16(text);
    } catch (const std::length_error&) {
        throw AutomationError("Текст слишком длинный");
    }
}

// The system's message for a failure code, or "OLE error" and the code in eight hexadecimal digits (capitals) where
// the system has none.
std::string systemMessage(HRESULT code) {
    const std::string message = win::systemMessage(DWORD(code));
    const std::string_view text = withoutTrailingPunctuation(std::string_view(message));
    if (!text.empty())
        return std::string(text);
    char fallback[32];
    std::snprintf(fallback, sizeof fallback, "OLE error %.8X", unsigned(code));
    return fallback;
}

// The codes by which a call learns that the server's process is no longer there.
bool isGone(HRESULT code) {
    return code == RPC_E_DISCONNECTED || code == RPC_E_SERVER_DIED || code == RPC_E_SERVER_DIED_DNE ||
           code == CO_E_OBJNOTCONNECTED || code == HRESULT_FROM_WIN32(RPC_S_SERVER_UNAVAILABLE);
}

[[noreturn]] void fail(HRESULT code) {
    throw AutomationError(isGone(code) ? std::string(kNoLongerRunning) : systemMessage(code));
}

void check(HRESULT code) {
    if (FAILED(code))
        fail(code);
}

// A call that `object` failed with `code`. When the call broke off, whether the server has gone is asked of it once
// more: the call that was under way when its process ended learns only that it broke off.
[[noreturn]] void failOn(IDispatch& object, HRESULT code) {
    UINT count = 0;
    const bool brokeOff =
        code == HRESULT_FROM_WIN32(RPC_S_CALL_FAILED) || code == HRESULT_FROM_WIN32(RPC_S_CALL_FAILED_DNE);
    fail(brokeOff && isGone(object.GetTypeInfoCount(&count)) ? RPC_E_DISCONNECTED : code);
}

void checkOn(IDispatch& object, HRESULT code) {
    if (FAILED(code))
        failOn(object, code);
}

// A code of the server's own (wCode) as the failure code that it stands for, after the usual convention.
HRESULT codeOfWCode(WORD code) {
    constexpr HRESULT first = MAKE_HRESULT(SEVERITY_ERROR, FACILITY_ITF, 0x200);
    constexpr HRESULT last = MAKE_HRESULT(SEVERITY_ERROR, FACILITY_ITF + 1, 0) - 1;
    return code >= 0xfe00 ? last : first + code;
}

// Whether `object` is a proxy of an object in another apartment or process (the proxy manager has this interface).
bool isProxy(IDispatch& object) {
    ComPtr<IClientSecurity> security;
    return SUCCEEDED(object.QueryInterface(IID_IClientSecurity, security.outVoid()));
}

// The text of a failure that the server reported as an exception: its description, or the system's message for its
// code when the description has nothing to say. A description left to be filled in later is asked for only from an
// object of this process: Wine's marshaller hands a server's fill-in function over as a bare address, and calling it
// here would crash.
std::string exceptionText(ExcepInfo& exception, bool inProcess) {
    if (exception->pfnDeferredFillIn != nullptr && inProcess)
        exception->pfnDeferredFillIn(exception.get());
    exception->pfnDeferredFillIn = nullptr;
    const BSTR description = exception->bstrDescription;
    const std::string text = shownText(std::wstring_view(description, SysStringLen(description)));
    if (!text.empty())
        return text;
    if (exception->scode != 0)
        return systemMessage(exception->scode);
    return systemMessage(exception->wCode != 0 ? codeOfWCode(exception->wCode) : DISP_E_EXCEPTION);
}

// A thread's membership of the multithreaded apartment, for as long as it lasts.
class WorkerScope {
public:
    WorkerScope() : result_(CoInitializeEx(nullptr, COINIT_MULTITHREADED)) { tInWorker = SUCCEEDED(result_); }
    WorkerScope(const WorkerScope&) = delete;
    WorkerScope& operator=(const WorkerScope&) = delete;
    ~WorkerScope() {
        if (SUCCEEDED(result_))
            CoUninitialize();
        tInWorker = false;
    }

    void check() const { cad::check(result_); }

private:
    HRESULT result_;
};

// Starts `task` on a thread of its own that nobody waits for at the end.
template <class Task> void startDetached(Task task) {
    try {
        std::thread(std::move(task)).detach();
    } catch (const std::system_error& error) {
        throw AutomationError(error.what());
    }
}

// Gives a reference back from the multithreaded apartment, where it lives: at once on a worker, otherwise on a
// thread of its own, which the caller does not wait for (a hung server would hold it).
struct ReleaseInApartment {
    std::shared_ptr<Apartment> apartment;

    void operator()(IDispatch* object) const noexcept {
        if (tInWorker) {
            object->Release();
            return;
        }
        try {
            startDetached([object, apartment = apartment] {
                const WorkerScope scope;
                object->Release();
            });
        } catch (const AutomationError&) {
            object->Release(); // no thread to be had: a proxy's release from here still works
        }
    }
};

// An interface pointer of the multithreaded apartment, shared by the object that holds it and the calls that use it;
// whichever is the last lets it go.
using Dispatch = std::shared_ptr<IDispatch>;

Dispatch share(ComPtr<IDispatch> object, const std::shared_ptr<Apartment>& apartment) {
    return Dispatch(object.detach(), ReleaseInApartment{apartment});
}

// The state of one call, shared by the caller and the worker, so that either may be the one to go first.
template <class Result> struct Call {
    std::mutex mutex;
    bool done = false;      // the worker has left its result
    bool abandoned = false; // the caller waits no more
    Result result{};
    std::exception_ptr error;
    Handle finished{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
};

// Waits until `event` is set (true) or `timeoutMs` has passed. Meanwhile the messages that other threads send to this
// thread's windows are answered, since a program that sends one (a broadcast, such as a starting program may send)
// waits on this thread as long as this thread waits; posted messages stay queued for the thread's own loop.
bool waitAnswering(HANDLE event, int timeoutMs) {
    const ULONGLONG deadline = GetTickCount64() + ULONGLONG(std::max(timeoutMs, 0));
    for (;;) {
        const ULONGLONG now = GetTickCount64();
        const DWORD left = now < deadline ? DWORD(deadline - now) : 0;
        const DWORD woken = MsgWaitForMultipleObjectsEx(1, &event, left, QS_SENDMESSAGE, 0);
        if (woken != WAIT_OBJECT_0 + 1)
            return woken == WAIT_OBJECT_0;
        MSG message;
        PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
}

// Runs `work` on a worker thread in the multithreaded apartment and gives its result, or throws its failure, or the
// timeout's once `wait` has passed. A worker that finishes after that releases its result itself.
template <class Work>
std::invoke_result_t<Work&> runInMta(const std::shared_ptr<Apartment>& apartment, CallDeadline::Wait wait, Work work) {
    using Result = std::invoke_result_t<Work&>;
    const auto call = std::make_shared<Call<Result>>();
    if (call->finished.get() == nullptr)
        fail(HRESULT_FROM_WIN32(GetLastError()));
    startDetached([call, apartment, work = std::move(work)]() mutable {
        // Declared in this order so that the work, and a result that nobody takes, go while still in the apartment.
        const WorkerScope scope;
        Work task = std::move(work);
        Result result{};
        std::exception_ptr error;
        try {
            scope.check();
            result = task();
        } catch (...) {
            error = std::current_exception();
        }
        const std::lock_guard lock(call->mutex);
        if (!call->abandoned) {
            call->result = std::move(result);
            call->error = error;
            call->done = true;
            SetEvent(call->finished.get());
        }
    });
    waitAnswering(call->finished.get(), wait.ms);
    const std::lock_guard lock(call->mutex);
    if (!call->done) {
        call->abandoned = true;
        throw AutomationTimeout(wait.boundMs);
    }
    if (call->error)
        std::rethrow_exception(call->error);
    return std::move(call->result);
}

CLSID classOf(const std::string& progId) {
    CLSID id;
    check(CLSIDFromProgID(toWide(progId).c_str(), &id));
    return id;
}

Dispatch dispatchOf(IUnknown& object, const std::shared_ptr<Apartment>& apartment) {
    ComPtr<IDispatch> dispatch;
    check(object.QueryInterface(IID_IDispatch, dispatch.outVoid()));
    return share(std::move(dispatch), apartment);
}

DISPID memberId(IDispatch& object, const std::string& member, LCID locale) {
    std::wstring name = toWide(member);
    LPOLESTR names[] = {name.data()};
    DISPID id = DISPID_UNKNOWN;
    const HRESULT result = object.GetIDsOfNames(IID_NULL, names, 1, locale, &id);
    if (result == DISP_E_UNKNOWNNAME)
        throw AutomationError(memberNotSupported(member));
    checkOn(object, result);
    return id;
}

void invoke(IDispatch& object, DISPID member, WORD kind, DISPPARAMS& arguments, VARIANT* result, LCID locale) {
    ExcepInfo exception;
    UINT wrongArgument = 0;
    const HRESULT code =
        object.Invoke(member, IID_NULL, locale, kind, &arguments, result, exception.get(), &wrongArgument);
    if (code == DISP_E_EXCEPTION)
        throw AutomationError(exceptionText(exception, !isProxy(object)));
    checkOn(object, code);
}

// The object that a member's value holds; any other value is a type mismatch.
Dispatch objectIn(Variant& value, const std::shared_ptr<Apartment>& apartment) {
    Variant object;
    check(VariantChangeType(object.get(), value.get(), 0, VT_DISPATCH));
    if (V_DISPATCH(object.get()) == nullptr)
        fail(DISP_E_TYPEMISMATCH);
    return dispatchOf(*V_DISPATCH(object.get()), apartment);
}

using Deadline = std::shared_ptr<const CallDeadline>;

// An object of a server; each call waits at most `timeoutMs`, cut to what the automation's deadline leaves.
class ComObject final : public AutomationObject {
public:
    ComObject(std::shared_ptr<Apartment> apartment, Dispatch object, int timeoutMs, Deadline deadline)
        : apartment_(std::move(apartment)), object_(std::move(object)), timeoutMs_(timeoutMs),
          deadline_(std::move(deadline)) {}

    std::unique_ptr<AutomationObject> getObject(std::string_view member) override {
        Dispatch object = call([apartment = apartment_, name = std::string(member)](IDispatch& self, LCID locale) {
            const DISPID id = memberId(self, name, locale);
            DISPPARAMS none{};
            Variant value;
            invoke(self, id, DISPATCH_METHOD | DISPATCH_PROPERTYGET, none, value.get(), locale);
            return objectIn(value, apartment);
        });
        return std::make_unique<ComObject>(apartment_, std::move(object), timeoutMs_, deadline_);
    }

    void setBool(std::string_view member, bool value) override {
        call([name = std::string(member), value](IDispatch& self, LCID locale) {
            const DISPID id = memberId(self, name, locale);
            Variant argument;
            V_VT(argument.get()) = VT_BOOL;
            V_BOOL(argument.get()) = value ? VARIANT_TRUE : VARIANT_FALSE;
            DISPID named = DISPID_PROPERTYPUT;
            DISPPARAMS arguments{argument.get(), &named, 1, 1};
            invoke(self, id, DISPATCH_PROPERTYPUT, arguments, nullptr, locale);
            return Nothing();
        });
    }

    void callWithString(std::string_view member, std::string_view text) override {
        call([name = std::string(member), text = std::string(text)](IDispatch& self, LCID locale) {
            const DISPID id = memberId(self, name, locale);
            const std::wstring wide = toWide(text);
            Bstr string(wide);
            if (string.get() == nullptr)
                fail(E_OUTOFMEMORY);
            Variant argument;
            V_VT(argument.get()) = VT_BSTR;
            V_BSTR(argument.get()) = string.detach();
            DISPPARAMS arguments{argument.get(), nullptr, 1, 0};
            invoke(self, id, DISPATCH_METHOD, arguments, nullptr, locale);
            return Nothing();
        });
    }

private:
    // Runs `work` on this object in the apartment, with the calling thread's locale.
    template <class Work> std::invoke_result_t<Work&, IDispatch&, LCID> call(Work work) {
        return runInMta(
            apartment_, deadline_->wait(timeoutMs_),
            [object = object_, locale = GetThreadLocale(), work = std::move(work)] { return work(*object, locale); });
    }

    std::shared_ptr<Apartment> apartment_;
    Dispatch object_;
    int timeoutMs_;
    Deadline deadline_;
};

} // namespace

com::Apartment::Apartment() {
    check(CoIncrementMTAUsage(&cookie_));
}

ComAutomation::ComAutomation(int callTimeoutMs, int launchTimeoutMs)
    : apartment_(std::make_shared<Apartment>()), callTimeoutMs_(callTimeoutMs), launchTimeoutMs_(launchTimeoutMs) {}

std::unique_ptr<AutomationObject> ComAutomation::attach(std::string_view progId) {
    Dispatch application =
        runInMta(apartment_, deadline()->wait(callTimeoutMs_), [apartment = apartment_, id = std::string(progId)] {
            ComPtr<IUnknown> running;
            check(GetActiveObject(classOf(id), nullptr, running.out()));
            // Once its server has gone, the table may still answer for a while, with nothing.
            if (!running)
                fail(MK_E_UNAVAILABLE);
            return dispatchOf(*running.get(), apartment);
        });
    return std::make_unique<ComObject>(apartment_, std::move(application), callTimeoutMs_, deadline());
}

// The launch has its own limit, not the deadline of the calls. Whatever code the creation fails with, a launch
// failed: the codes of a server that went away say nothing of one that never came (or of the one that hangs).
std::unique_ptr<AutomationObject> ComAutomation::launch(std::string_view progId) {
    const CallDeadline::Wait wait{launchTimeoutMs_, launchTimeoutMs_};
    Dispatch application = runInMta(apartment_, wait, [apartment = apartment_, id = std::string(progId)] {
        const CLSID server = classOf(id);
        ComPtr<IDispatch> created;
        const HRESULT code = CoCreateInstance(server, nullptr, CLSCTX_LOCAL_SERVER | CLSCTX_INPROC_SERVER,
                                              IID_IDispatch, created.outVoid());
        if (FAILED(code))
            throw AutomationError(launchFailureText(systemMessage(code)));
        return share(std::move(created), apartment);
    });
    return std::make_unique<ComObject>(apartment_, std::move(application), callTimeoutMs_, deadline());
}

std::unique_ptr<Automation> makeSystemAutomation() {
    return std::make_unique<ComAutomation>();
}

} // namespace segmentor::cad
