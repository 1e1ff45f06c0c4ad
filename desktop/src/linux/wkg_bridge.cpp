#include <string>

#include "core/bridge.hpp"
#include "core/origin.hpp"
#include "wkg_glue.hpp"

namespace korvane::platform {
namespace {

// window.ipc for every document, frozen so that page code cannot replace postMessage.
constexpr const char* kIpcScript = R"JS((() => {
  const handlers = window.webkit && window.webkit.messageHandlers;
  const channel = handlers && handlers.ipc;
  if (!channel || window.ipc) return;
  const post = channel.postMessage.bind(channel);
  Object.defineProperty(window, 'ipc', {
    value: Object.freeze({ postMessage(text) { post(String(text)); } }),
    writable: false, configurable: false, enumerable: false,
  });
})();)JS";

struct BridgeState {
    WebKitWebView* view;
    std::shared_ptr<HostContext> context;
    std::shared_ptr<ScriptQueue> queue;
};

void onMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data) {
    auto* state = static_cast<BridgeState*>(data);
    // Only our own page may ask the host for anything.
    const char* current = webkit_web_view_get_uri(state->view);
    if (!current || !std::string_view(current).starts_with(kPrivateOrigin)) return;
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

gboolean runQueuedScripts(gpointer) {
    if (!queueState) return G_SOURCE_REMOVE;  // the window runs the queue once it exists
    for (const std::string& script : queueState->queue->takeReady()) {
        webkit_web_view_evaluate_javascript(queueState->view, script.data(), static_cast<gssize>(script.size()),
                                            nullptr, nullptr, nullptr, nullptr, nullptr);
    }
    return G_SOURCE_REMOVE;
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
    WebKitUserScript* script = webkit_user_script_new(kIpcScript, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                                      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(manager, script);
    webkit_user_script_unref(script);

    auto* state = new BridgeState{view, context, queue};  // lives as long as the window
    g_signal_connect(manager, "script-message-received::ipc", G_CALLBACK(onMessage), state);
    webkit_user_content_manager_register_script_message_handler(manager, "ipc");
    g_signal_connect(view, "load-changed", G_CALLBACK(onLoadChanged), queue.get());
}

void attachScriptQueue(WebKitWebView* view, const std::shared_ptr<ScriptQueue>& queue) {
    queueState = new QueueState{view, queue};
    g_idle_add(runQueuedScripts, nullptr);  // scripts queued before the window existed
}

std::function<void()> mainLoopWaker() {
    // g_idle_add is safe from any thread and wakes the default main context.
    return [] { g_idle_add(runQueuedScripts, nullptr); };
}

void installNavigationFilter(WebKitWebView* view) {
    g_signal_connect(view, "decide-policy", G_CALLBACK(onDecidePolicy), nullptr);
}

}  // namespace korvane::platform
