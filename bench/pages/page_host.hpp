#pragma once

// What the benchmarks' own pages share: a 1440 x 900 window filled by one web view, a script
// message handler "bench" and a line protocol with bench/run.mjs. A message "e<id>" is answered
// straight back by evaluating "__bench.reply(<id>)"; any other message is printed on standard
// output as one line; every line read on standard input is evaluated in the page. The page has
// `__bench` from a user script: request() (one round trip), run(source, args) (runs an async
// function and posts "r" + its JSON result) and post(text).
#include <webkit2/webkit2.h>

namespace korvane::bench {

// Opens the window on `webContext` and loads `uri`. Ends the process when standard input closes.
WebKitWebView* openPage(WebKitWebContext* webContext, WebKitSettings* settings, const char* uri);

}  // namespace korvane::bench
