#include <glib-unix.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "core/bridge.hpp"
#include "core/origin.hpp"
#include "wkg_glue.hpp"

namespace korvane::platform {
namespace {

// The bridge lives in a script world of its own, injected into the top frame only: no view frame
// and no script of the page can see its message handler. The page's window.ipc (top frame only,
// frozen so that page code cannot replace postMessage) hands each request to it as a DOM event on
// the page's own document, which the sandboxed view frames cannot reach.
constexpr const char* kBridgeWorld = "korvane-bridge";

constexpr const char* kIpcScript = R"JS((() => {
  if (window.ipc) return;
  const page = document;
  const dispatch = EventTarget.prototype.dispatchEvent;
  const Request = CustomEvent;
  Object.defineProperty(window, 'ipc', {
    value: Object.freeze({ postMessage(text) { dispatch.call(page, new Request('korvane-ipc', { detail: String(text) })); } }),
    writable: false, configurable: false, enumerable: false,
  });
})();)JS";

constexpr const char* kBridgeScript = R"JS((() => {
  const channel = window.webkit.messageHandlers.ipc;
  document.addEventListener('korvane-ipc', (event) => {
    if (typeof event.detail === 'string') channel.postMessage(event.detail);
  });
})();)JS";

void addTopFrameScript(WebKitUserContentManager* manager, const char* source, const char* world) {
    WebKitUserScript* script =
        world ? webkit_user_script_new_for_world(source, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                 WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, world, nullptr, nullptr)
              : webkit_user_script_new(source, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                       WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(manager, script);
    webkit_user_script_unref(script);
}

struct BridgeState {
    WebKitWebView* view;
    std::shared_ptr<HostContext> context;
    std::shared_ptr<ScriptQueue> queue;
    // The last address judged and the verdict: a burst of messages comes from one page.
    std::string senderUri;
    bool senderAllowed = false;
};

void onMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data) {
    auto* state = static_cast<BridgeState*>(data);
    // WebKitGTK does not say which frame sent a message; only the bridge world of the top frame
    // can, and only the workbench page may ask the host for anything.
    const char* current = webkit_web_view_get_uri(state->view);
    if (!current) return;
    if (state->senderUri != current) {
        state->senderUri = current;
        state->senderAllowed = isBridgeSender(current);
    }
    if (!state->senderAllowed) return;
    JSCValue* value = webkit_javascript_result_get_js_value(result);
    if (!jsc_value_is_string(value)) return;
    gchar* text = jsc_value_to_string(value);
    receiveMessage(state->context, text, state->queue->currentPageLoad());
    g_free(text);
}

void onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
    // Replies to the previous page's requests must not settle the new page's requests.
    if (event == WEBKIT_LOAD_COMMITTED) static_cast<ScriptQueue*>(data)->beginPageLoad();
}

struct QueueState {
    WebKitWebView* view;
    std::shared_ptr<ScriptQueue> queue;
};

QueueState* queueState = nullptr;  // one window, one queue, owned for the process's life

constexpr int kScriptPriority = G_PRIORITY_HIGH_IDLE - 10;

gboolean runQueuedScripts(gpointer) {
    if (!queueState) return G_SOURCE_REMOVE;  // the window runs the queue once it exists
    for (const std::string& script : queueState->queue->takeReady()) {
        webkit_web_view_evaluate_javascript(queueState->view, script.data(), static_cast<gssize>(script.size()),
                                            nullptr, nullptr, nullptr, nullptr, nullptr);
    }
    return G_SOURCE_REMOVE;
}

// Wakes once for any number of writes: one read takes the whole count and empties it.
gboolean onScriptsQueued(gint fd, GIOCondition, gpointer) {
    uint64_t count;
    [[maybe_unused]] const ssize_t read = ::read(fd, &count, sizeof count);
    runQueuedScripts(nullptr);
    return G_SOURCE_CONTINUE;
}

gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer) {
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    if (uri && isNavigationAllowed(uri)) return FALSE;
    webkit_policy_decision_ignore(decision);
    return TRUE;
}

}  // namespace

void installBridge(WebKitUserContentManager* manager, WebKitWebView* view,
                   const std::shared_ptr<HostContext>& context, const std::shared_ptr<ScriptQueue>& queue) {
    addTopFrameScript(manager, kIpcScript, nullptr);
    addTopFrameScript(manager, kBridgeScript, kBridgeWorld);

    auto* state = new BridgeState{view, context, queue, {}, false};  // lives as long as the window
    g_signal_connect(manager, "script-message-received::ipc", G_CALLBACK(onMessage), state);
    webkit_user_content_manager_register_script_message_handler_in_world(manager, "ipc", kBridgeWorld);
    g_signal_connect(view, "load-changed", G_CALLBACK(onLoadChanged), queue.get());
}

void attachScriptQueue(WebKitWebView* view, const std::shared_ptr<ScriptQueue>& queue) {
    queueState = new QueueState{view, queue};
    g_idle_add_full(kScriptPriority, runQueuedScripts, nullptr, nullptr);  // queued before the window existed
}

std::function<void()> mainLoopWaker() {
    // WebKitGTK hands the page's messages to the main loop at G_PRIORITY_HIGH_IDLE. Run ahead of
    // that, a burst's answers go out turn by turn while its messages are still being read; at the
    // default idle priority they all waited for the burst's last message.
    // One lasting source woken by an eventfd reaches the main loop in about half the time of a
    // new idle source each time (13 against 24 µs here), and a write is safe from any thread.
    const int fd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (fd < 0) return [] { g_idle_add_full(kScriptPriority, runQueuedScripts, nullptr, nullptr); };
    g_unix_fd_add_full(kScriptPriority, fd, G_IO_IN, onScriptsQueued, nullptr, nullptr);
    return [fd] {
        const uint64_t one = 1;
        // Fails only when the counter is full, and then the main loop is woken already.
        [[maybe_unused]] const ssize_t written = ::write(fd, &one, sizeof one);
    };
}

void installNavigationFilter(WebKitWebView* view) {
    g_signal_connect(view, "decide-policy", G_CALLBACK(onDecidePolicy), nullptr);
}

}  // namespace korvane::platform
