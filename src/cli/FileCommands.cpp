// dump and convert: the macro file as a whole.
#include "Commands.h"
#include "JsonForm.h"

#include "store/MacroFile.h"

#include <ostream>

namespace tessaly {

namespace {

// Loads a macro file operand; reports on the error stream and gives the exit code on failure.
std::optional<LoadResult> LoadOperand(const CliContext& context, const std::string& path,
                                      MacroCollection& into, int& exitCode) {
    // ReadOperand has already reported its own failure, so only the exit code is set here.
    const auto bytes = ReadOperand(context, path);
    if (!bytes) {
        exitCode = kExitFailure;
        return std::nullopt;
    }
    const LoadResult result = LoadMacroText(*bytes, into);
    // A result without a version is rejected too, so callers may dereference the version of what
    // they get.
    if (result.status != LoadStatus::Loaded || !result.version) {
        context.err << IncompatibleFileMessage() << '\n';
        exitCode = kExitRejected;
        return std::nullopt;
    }
    return result;
}

} // namespace

int RunDump(const CliContext& context, const std::vector<std::string>& operands) {
    MacroCollection collection;
    // LoadOperand changes this only on failure, so it is worth reading only when nothing was
    // loaded.
    int exitCode = kExitOk;
    const auto loaded = LoadOperand(context, operands[0], collection, exitCode);
    if (!loaded)
        return exitCode;

    Json macros = Json::array();
    for (const MacroRow& row : collection.Rows())
        macros.push_back(RowToJson(row));
    // The header is built from the version found in the file, so an old file shows its own header
    // and not the current one.
    const Json document = {{"header", JsonTextOf(HeaderOf(*loaded->version))},
                           {"macros", std::move(macros)}};
    context.out << document.dump(2) << '\n';
    return kExitOk;
}

int RunConvert(const CliContext& context, const std::vector<std::string>& operands) {
    MacroCollection collection;
    int exitCode = kExitOk;
    // The input is read completely into the collection before the output is touched, which is what
    // lets both operands name the same file.
    if (!LoadOperand(context, operands[0], collection, exitCode))
        return exitCode;

    const SaveResult saved = SaveMacroFile(operands[1], collection);
    if (!saved.ok) {
        context.err << kCliName << ": " << saved.error << '\n';
        return kExitFailure;
    }
    return kExitOk;
}

} // namespace tessaly
