/*
 * Writes and reads the two JSON messages between a second start and the running instance, and
 * carries out the request. The running side decodes the request, passes it to openForSecondStart
 * and encodes the resulting status, which the second start decodes. Both decoders check each
 * member's presence and type before reading it.
 */
#include "second_start.hpp"

#include "host_operations.hpp"
#include "json.hpp"

namespace korvane {

std::string encodeSecondStart(const SecondStart& request) {
    Json message = Json::object();
    // Written as null rather than left out, because decodeSecondStart refuses a message without
    // this member.
    message["folder"] = request.folder ? Json(*request.folder) : Json(nullptr);
    message["startupId"] = request.startupId;
    return writeJson(message);
}

std::optional<SecondStart> decodeSecondStart(std::string_view line) {
    // Tested before parsing, so an overlong line costs no parse.
    if (line.size() > kMaxSecondStartMessage) return std::nullopt;
    const auto message = parseJson(line);
    if (!message || !message->is_object()) return std::nullopt;
    const auto folder = message->find("folder");
    const auto startupId = message->find("startupId");
    if (folder == message->end() || !(folder->is_string() || folder->is_null())) return std::nullopt;
    if (startupId == message->end() || !startupId->is_string()) return std::nullopt;
    SecondStart request;
    if (folder->is_string()) request.folder = folder->get<std::string>();
    request.startupId = startupId->get<std::string>();
    return request;
}

std::string encodeSecondStartAnswer(const Status& outcome) {
    Json answer = Json::object();
    answer["ok"] = outcome.ok();
    if (!outcome) answer["error"] = outcome.error().text();
    return writeJson(answer);
}

Status decodeSecondStartAnswer(std::string_view line) {
    const auto answer = parseJson(line);
    if (!answer || !answer->is_object()) return Error(kNoAnswer);
    const auto ok = answer->find("ok");
    if (ok == answer->end() || !ok->is_boolean()) return Error(kNoAnswer);
    if (ok->get<bool>()) return success();
    const auto error = answer->find("error");
    // A failure without an error text counts as no answer, since there would be nothing to show.
    if (error == answer->end() || !error->is_string()) return Error(kNoAnswer);
    return Error(error->get<std::string>());
}

SecondStartOutcome openForSecondStart(HostContext& context, const SecondStart& request) {
    SecondStartOutcome outcome;
    // The defaults stand here: success and no reload, as the page has no other folder to show.
    if (!request.folder || context.folder() == request.folder) return outcome;
    outcome.status = openFolder(context, *request.folder);
    if (!outcome.status) {
        // The folder's name is added to the cause, and reload stays false.
        outcome.status = Error("the running window could not open " + *request.folder, {outcome.status.error().text()});
        return outcome;
    }
    outcome.reload = true;
    return outcome;
}

}  // namespace korvane
