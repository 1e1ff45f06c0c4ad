/*
 * Connects one web page to a driving process over standard input and output, all on the GTK main
 * loop. openPage injects the runtime script, hooks up onMessage and onInput, then loads the page.
 * Input lines go into the page through evaluate, and results come back only as script messages,
 * which onMessage answers or hands to printLine. The callbacks share theView, so a process hosts
 * one page.
 */
#include "page_host.hpp"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace korvane::bench {
namespace {

// request() parks its resolver in `pending` under a fresh id: the first call posts "e1", and
// __bench.reply(1) resolves and removes it. run() evaluates its source inside a then, so a syntax
// error is posted as ok: false just like a rejected promise.
constexpr const char* kRuntime = R"JS(window.__bench = (() => {
  const handler = window.webkit.messageHandlers.bench;
  const pending = new Map();
  let next = 1;
  const post = (text) => handler.postMessage(String(text));
  return {
    post,
    reply(id) {
      const resolve = pending.get(id);
      if (resolve) { pending.delete(id); resolve(); }
    },
    request() {
      const id = next++;
      return new Promise((resolve) => { pending.set(id, resolve); post('e' + id); });
    },
    run(source, args) {
      Promise.resolve().then(() => (0, eval)('(' + source + ')')(...args))
        .then((value) => post('r' + JSON.stringify({ ok: true, value })),
              (error) => post('r' + JSON.stringify({ ok: false, message: String(error && error.message || error) })));
    },
  };
})();)JS";

WebKitWebView* theView = nullptr;

void printLine(const std::string& line) {
    std::string out = line + "\n";
    // A write may accept only part of the line, so the loop resumes after the bytes taken.
    for (size_t at = 0; at < out.size();) {
        const ssize_t n = ::write(STDOUT_FILENO, out.data() + at, out.size() - at);
        if (n <= 0) std::exit(1);
        at += static_cast<size_t>(n);
    }
}

void evaluate(const std::string& script) {
    webkit_web_view_evaluate_javascript(theView, script.data(), static_cast<gssize>(script.size()), nullptr,
                                        nullptr, nullptr, nullptr, nullptr);
}

void onMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer) {
    JSCValue* value = webkit_javascript_result_get_js_value(result);
    gchar* text = jsc_value_to_string(value);
    if (text[0] == 'e') {
        // Skips the letter and keeps the id: "e7" evaluates __bench.reply(7).
        evaluate(std::string("__bench.reply(") + (text + 1) + ")");
    } else {
        printLine(text);
    }
    g_free(text);
}

gboolean onInput(GIOChannel* channel, GIOCondition, gpointer) {
    gchar* line = nullptr;
    gsize length = 0;
    const GIOStatus status = g_io_channel_read_line(channel, &line, &length, nullptr, nullptr);
    if (status == G_IO_STATUS_NORMAL && line) {
        evaluate(std::string(line, length));
        g_free(line);
        return G_SOURCE_CONTINUE;
    }
    g_free(line);
    if (status == G_IO_STATUS_AGAIN) return G_SOURCE_CONTINUE;
    // _exit flushes no stdio buffers, so this has to come first.
    std::fflush(stdout);
    _exit(0);  // the run is over
}

}  // namespace

WebKitWebView* openPage(WebKitWebContext* webContext, WebKitSettings* settings, const char* uri) {
    WebKitUserContentManager* manager = webkit_user_content_manager_new();
    // Injected at document start, so that `__bench` exists before the page's own scripts run.
    WebKitUserScript* script =
        webkit_user_script_new(kRuntime, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(manager, script);
    webkit_user_script_unref(script);
    // Connected before the handler is registered, so no message can arrive without a listener.
    g_signal_connect(manager, "script-message-received::bench", G_CALLBACK(onMessage), nullptr);
    webkit_user_content_manager_register_script_message_handler(manager, "bench");

    GtkWidget* widget =
        GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", webContext, "user-content-manager",
                                manager, "settings", settings, nullptr));
    theView = WEBKIT_WEB_VIEW(widget);
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window), 1440, 900);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    gtk_container_add(GTK_CONTAINER(window), widget);

    GIOChannel* input = g_io_channel_unix_new(STDIN_FILENO);
    // Hang-up and error also wake onInput, whose read then fails or hits the end and finishes the
    // process.
    g_io_add_watch(input, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR), onInput, nullptr);

    webkit_web_view_load_uri(theView, uri);
    gtk_widget_show_all(window);
    return theView;
}

}  // namespace korvane::bench
