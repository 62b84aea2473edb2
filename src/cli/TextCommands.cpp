// compile and render: macro text to events and back.
#include "Commands.h"
#include "JsonForm.h"

#include <ostream>

namespace tessaly {

namespace {

// The default is static because the function returns a reference; a local string would be gone
// before the caller read it. Operands after the first are ignored.
const std::string& InputOperand(const std::vector<std::string>& operands) {
    static const std::string standardInput = "-";
    return operands.empty() ? standardInput : operands[0];
}

} // namespace

int RunCompile(const CliContext& context, const std::vector<std::string>& operands) {
    const auto text = ReadOperand(context, InputOperand(operands));
    if (!text)
        return kExitFailure;
    EventList events;
    CompileMacroText(context.services, *text, events);
    context.out << EventsToJson(events).dump(2) << '\n';
    return kExitOk;
}

int RunRender(const CliContext& context, const std::vector<std::string>& operands) {
    const auto input = ReadOperand(context, InputOperand(operands));
    if (!input)
        return kExitFailure;
    Json document;
    // Only the parse sits in the try, so a syntax error is told apart from well-formed JSON of the
    // wrong shape, which EventsFromJson reports through `error`. Both give kExitRejected, while
    // unreadable input gives kExitFailure.
    try {
        document = Json::parse(*input);
    } catch (const Json::parse_error& error) {
        context.err << kCliName << " render: not JSON: " << error.what() << '\n';
        return kExitRejected;
    }
    std::string error;
    const auto events = EventsFromJson(document, error);
    if (!events) {
        context.err << kCliName << " render: " << error << '\n';
        return kExitRejected;
    }
    // Pieces go straight to the output, which is still untouched here, so rejected input leaves no
    // partial text.
    RenderEvents(context.services, *events,
                 [&context](std::string_view piece) { context.out << piece; });
    return kExitOk;
}

} // namespace tessaly
