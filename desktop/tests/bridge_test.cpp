/*
 * Follows a message from the page to the host and back. readRequest turns text into a request or
 * nothing, isBridgeSender decides by URI who may ask, and the script builders turn a result or an
 * event into JavaScript for the page. Those are tested by direct calls. receiveMessage joins
 * reading and answering on other threads, so its tests wait until the log shows a script or the
 * threads are idle before they check anything.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/bridge.hpp"
#include "core/request_threads.hpp"
#include "eventually.hpp"
#include "heap_count.hpp"
#include "test_context.hpp"

using namespace korvane;

TEST(ReadRequest, AcceptsWellFormedRequests) {
    auto r = readRequest(R"({"id":7,"op":"findFiles","args":{"root":"/p"}})");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->id, 7u);
    EXPECT_EQ(r->op, "findFiles");
    EXPECT_EQ(r->args["root"], "/p");

    // JSON white space may surround the object, members may come in any order and unknown ones are
    // ignored. args may be null but has to be present. The id is 2^64 - 1, the largest that fits.
    r = readRequest(" \t\r\n{\"args\":null,\"extra\":[1,2],\"op\":\"x\",\"id\":18446744073709551615}\n ");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->id, 18446744073709551615u);
    EXPECT_TRUE(r->args.is_null());

    // An empty op is still readable here; an unknown operation is only reported later, as an error
    // answer.
    r = readRequest(R"({"id":0,"op":"","args":{"a":1,"a":2},"extra":1,"extra":2})");
    ASSERT_TRUE(r) << "repeats inside args or of unknown members do not matter";
    EXPECT_EQ(r->id, 0u);
}

// The id must be written as a plain unsigned integer, so 1.0 and 1e2 are refused despite their
// whole values, and so is 2^64, one past the largest. A repeated id, op or args makes the message
// ambiguous and drops it. A vertical tab and a byte order mark are not JSON white space. A number
// too large for a double spoils the message even in an unknown member.
TEST(ReadRequest, DropsEverythingElse) {
    const char* unreadable[] = {
        "",
        "not json",
        "[1,2]",
        "\"text\"",
        R"({"op":"x","args":{}})",
        R"({"id":1,"args":{}})",
        R"({"id":1,"op":"x"})",
        R"({"id":-1,"op":"x","args":{}})",
        R"({"id":1.5,"op":"x","args":{}})",
        R"({"id":1.0,"op":"x","args":{}})",
        R"({"id":1e2,"op":"x","args":{}})",
        R"({"id":"1","op":"x","args":{}})",
        R"({"id":18446744073709551616,"op":"x","args":{}})",
        R"({"id":1,"op":2,"args":{}})",
        R"({"id":1,"op":null,"args":{}})",
        R"({"id":1,"id":2,"op":"x","args":{}})",
        R"({"id":1,"op":"x","op":"y","args":{}})",
        R"({"id":1,"op":"x","args":{},"args":{}})",
        R"({"id":1,"op":"x","args":{}} x)",
        R"({"id":1,"op":"x","args":{}}{})",
        R"(x{"id":1,"op":"x","args":{}})",
        "\v{\"id\":1,\"op\":\"x\",\"args\":{}}",
        "\xEF\xBB\xBF{\"id\":1,\"op\":\"x\",\"args\":{}}",
        R"({"id":1,"op":"x","args":{})",
        R"({"id":1,"op":"x","args":{}, "extra":1e400})",
    };
    for (const char* text : unreadable) EXPECT_FALSE(readRequest(text)) << text;
}

TEST(ReadRequest, DropsMessagesNestedTooDeeply) {
    const auto request = [](size_t levels) {
        return R"({"id":1,"op":"saveState","args":{"state":)" + std::string(levels, '[') +
               std::string(levels, ']') + "}}";
    };
    // The request object and args are two levels of their own.
    EXPECT_TRUE(readRequest(request(kMaxJsonDepth - 2)));
    // One more level makes kMaxJsonDepth + 1 in total, so the limit itself is still accepted.
    EXPECT_FALSE(readRequest(request(kMaxJsonDepth - 1)));
    EXPECT_FALSE(readRequest(request(100000))) << "copying this state once crashed the host";
}

// The scheme and host must match exactly and the path must be the index page; query and fragment
// do not matter. Being served from the same host is not enough, as the file route and env.js show.
// A longer host name or an added port is refused although the text begins the same way.
TEST(BridgeSender, OnlyTheWorkbenchPageMayAsk) {
    for (const char* uri : {"qap://qap.localhost/index.html", "qap://qap.localhost/", "qap://qap.localhost",
                            "qap://qap.localhost//index.html", "qap://qap.localhost/index.html?x=1#top",
                            "qap://qap.localhost?x", "qap://qap.localhost#x"}) {
        EXPECT_TRUE(isBridgeSender(uri)) << uri;
    }
    for (const char* uri :
         {"qap://qap.localhost/file?path=/home/u/.config/Korvane%20Companion/page.html", "qap://qap.localhost/env.js",
          "qap://qap.localhost/Index.html", "qap://qap.localhost/dist/index.html", "qap://qap.localhost.example/",
          "qap://qap.localhost:8080/index.html", "qap://other/index.html", "https://qap.localhost/index.html",
          "about:blank", "about:srcdoc", ""}) {
        EXPECT_FALSE(isBridgeSender(uri)) << uri;
    }
}

// An answer is an array of the id, a success flag and either the value or the error text. Object
// members keep the order they were given, here "b" before "a", and line breaks inside strings stay
// escaped so the statement remains on one line.
TEST(AnswerScripts, SpliceValuesAsJavaScript) {
    EXPECT_EQ(replyScript(3, Json(nullptr)), "window.__host.answer([3, true, null])");
    EXPECT_EQ(replyScript(4, Json::parse(R"({"b":1,"a":"x\ny\"z"})")),
              "window.__host.answer([4, true, {\"b\":1,\"a\":\"x\\ny\\\"z\"}])");
    // The causes of an error follow its message, outermost first, each joined with a colon and a
    // space.
    EXPECT_EQ(replyScript(5, Result<Json>(Error("Only qap runs from here, not x", {"because", "deeper"}))),
              "window.__host.answer([5, false, \"Only qap runs from here, not x: because: deeper\"])");
    EXPECT_EQ(eventScript("fs", Json{{"path", "/p/a b.txt"}, {"kind", "change"}}),
              "window.__host.notify([\"fs\", {\"path\":\"/p/a b.txt\",\"kind\":\"change\"}])");
    // U+2028 is a line terminator in old JavaScript only; it stays itself.
    EXPECT_EQ(replyScript(6, Json("\xE2\x80\xA8")), "window.__host.answer([6, true, \"\xE2\x80\xA8\"])");
}

TEST(ReceiveMessage, AnswersReadableRequestsOnTheirOwnThread) {
    auto log = std::make_shared<ScriptLog>();
    auto context = makeContext("/nonexistent", log);
    receiveMessage(context, "garbage", 1);
    receiveMessage(context, R"({"id":9,"op":"no\"such","args":{},"fourth":true})", 1);
    eventually([&] { return !log->taken().empty(); });
    // A wrong second answer would arrive late, so the test gives it time before counting. Reading
    // the log leaves its entries in place, which is why it can be polled first and examined
    // afterwards.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const auto scripts = log->taken();
    ASSERT_EQ(scripts.size(), 1u);
    EXPECT_EQ(scripts[0], "window.__host.answer([9, false, \"Unknown request no\\\"such\"])");
}

namespace {

// Messages no reader can take as a request, in the ways a page or a fault could send them.
std::string malformed(int i) {
    // Twelve shapes take turns, so 5000 messages contain each of them at least 416 times. Where i
    // is part of the text, the messages of one shape also differ from each other.
    switch (i % 12) {
        case 0: return "";
        case 1: return "not json " + std::to_string(i);
        case 2: return R"({"id":)" + std::to_string(i) + R"(,"op":"exec","args":{)";  // cut short
        case 3: return R"({"id":-)" + std::to_string(i) + R"(,"op":"exec","args":{}})";
        case 4: return R"({"id":1,"id":2,"op":"exec","args":{}})";
        case 5: return std::string(100000 + i, '[');  // nested far past the limit
        case 6: return R"({"id":1,"op":"x","args":{"big":")" + std::string(20000, 'x');  // a long text never closed
        case 7: return R"({"id":1,"op":"x","args":[1e400]})";
        case 8: return "\xEF\xBB\xBF" R"({"id":1,"op":"x","args":{}})";
        // The middle piece is an ordinary literal because a raw one would keep the backslashes as
        // text instead of producing the two bytes.
        case 9: return R"({"id":1,"op":"x","args":")" "\xff\xfe" R"("})";  // not UTF-8
        case 10: return R"({"id":1,"op":"x","args":{}}{"id":2,"op":"x","args":{}})";
        default: return R"(["id",1,"op","x","args",{}])";
    }
}

}  // namespace

TEST(ReceiveMessage, ABurstOfMalformedMessagesGetsNoAnswerAndLeavesNothingBehind) {
    auto log = std::make_shared<ScriptLog>();
    auto context = makeContext("/nonexistent", log);
    std::vector<std::string> messages;
    for (int i = 0; i < 5000; ++i) messages.push_back(malformed(i));
    // Messages are read on the request threads: a burst is over once every thread waits again.
    const auto burst = [&] {
        for (const auto& message : messages) receiveMessage(context, message, 1);
        // Malformed messages produce no answer to wait for, so the end of the burst is read from
        // the idle count instead.
        eventually([] { return requestThreads().idleThreads() >= requestThreads().threads(); });
    };
    burst();  // whatever is made once, threads among it, is made

    // A thread is started whenever none is free, so on a busy machine a later burst may start
    // threads the first did not need, each with its own allocations: the heap is compared over a
    // burst that started none.
    size_t before = 0;
    size_t after = 0;
    for (int attempt = 0; attempt < 10; ++attempt) {
        const size_t threads = requestThreads().threads();
        before = test_heap::heapBytesInUse();
        burst();
        after = test_heap::heapBytesInUse();
        // A burst that left the thread count unchanged gives a usable pair of readings and ends
        // the loop. If all ten attempts start threads, the last pair is compared.
        if (requestThreads().threads() == threads) break;
    }
    // The allowance is less than one byte per message, so an allocation kept for each message
    // would exceed it. The limit is added to before because the sizes are unsigned and after may
    // be the smaller one.
    EXPECT_LE(after, before + 4096) << "the heap grew by " << after - before << " bytes";

    // Still serving: the next readable request is answered, and it is the only answer.
    receiveMessage(context, R"({"id":5001,"op":"nothing","args":{}})", 1);
    eventually([&] { return !log->taken().empty(); });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The log has been recording since before the first burst, so a single entry also rules out
    // any answer to the malformed messages.
    EXPECT_EQ(log->taken(), std::vector<std::string>{"window.__host.answer([5001, false, \"Unknown request nothing\"])"});
}
