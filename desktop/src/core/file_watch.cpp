#include "file_watch.hpp"

#include <cstdio>
#include <thread>

#include "bridge.hpp"

namespace korvane {

std::optional<std::string> changeKind(WatchEvent::Class what) {
    switch (what) {
        case WatchEvent::Class::Create:
            return "create";
        case WatchEvent::Class::Modify:
            return "change";
        case WatchEvent::Class::Remove:
            return "delete";
        default:
            return std::nullopt;
    }
}

void onChange(HostContext& context, const WatchReport& report) {
    if (!report) return;
    const auto kind = changeKind(report.value().what);
    if (!kind) return;
    context.addPending(report.value().paths, *kind);
}

void restartWatch(HostContext& context) {
    const auto& watcher = context.services().watcher;
    // The folder and the watch have locks of their own, never held together. Should another
    // restart move the folder while this one starts its watch, go again so the last one wins.
    for (auto folder = context.folder();;) {
        context.replaceWatch([&]() -> std::unique_ptr<Watch> {
            if (!folder || !watcher) return nullptr;
            // The watch is dropped, and its thread ended, before the context goes.
            auto watch =
                watcher->watch(*folder, [&context](const WatchReport& report) { onChange(context, report); });
            if (!watch) {
                std::fprintf(stderr, "cannot watch %s: %s\n", folder->c_str(), watch.error().text().c_str());
                return nullptr;
            }
            return std::move(watch.value());
        });
        auto now = context.folder();
        if (now == folder) return;
        folder = std::move(now);
    }
}

void deliverPendingChanges(HostContext& context) {
    // Each script the page runs costs a round of the main loop and of the web process, far more
    // than the call it holds, so a batch's events go out joined, a bounded number per script.
    std::string script;
    size_t joined = 0;
    for (auto& [path, kind] : context.takePending()) {
        Json payload = Json::object();
        payload["path"] = path;
        payload["kind"] = kind;
        if (joined > 0) script += ";\n";
        script += eventScript("fs", payload);
        if (++joined == kEventsPerScript) {
            context.postScript(std::move(script));
            script.clear();
            joined = 0;
        }
    }
    if (joined > 0) context.postScript(std::move(script));
}

void deliverChanges(HostContext& context) {
    for (;;) {
        std::this_thread::sleep_for(kChangeDeliveryPeriod);
        deliverPendingChanges(context);
    }
}

}  // namespace korvane
