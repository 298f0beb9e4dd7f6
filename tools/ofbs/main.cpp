// ofbs: compiles a page or a script into the form that the engine loads.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "page_compiler.h"
#include "platform/arguments.h"
#include "platform/files.h"
#include "platform/native.h"
#include "platform/streams.h"
#include "script_compiler.h"

namespace ofbs {
namespace {

// Turns the command line into an Options value, then reads the whole source into memory, compiles
// it as a page, script or module, and writes the result. Warnings are gathered during compilation
// and printed to stderr only after the output is written. Failures travel as exceptions up to
// main, which prints them and picks the exit status.
constexpr char kHelp[] = R"(Usage: ofbs [--js | --mjs] --src FILE --out FILE

Compiles an HTML page, with its inline scripts, into a document that Orvane loads directly.

  --js         the source is a script
  --mjs        the source is a module
  --src FILE   what to read, or "stdin"
  --out FILE   what to write, or "stdout"
  --help       print this text

A syntax error in a script is a warning: the output raises it when the script is run.
Exit status: 0 written, 1 failed, 2 bad usage.
)";

// A type of its own so that main can tell bad usage, status 2, from other failures, status 1.
struct UsageError : Failure {
    explicit UsageError(const std::string& what) : Failure(what + " (see ofbs --help)") {}
};

enum class Language { Html, Script, Module };

struct Options {
    Language language = Language::Html;
    std::string source;
    std::string output;
    bool help = false;
};

// A repeated --src or --out replaces the earlier value. Unknown arguments are refused even beside
// --help.
Options parse_options(std::span<const std::string> arguments) {
    Options options;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--help") {
            options.help = true;
        } else if (argument == "--js" || argument == "--mjs") {
            // Html means that no language flag came before, so "--js --js" is refused too.
            if (options.language != Language::Html) throw UsageError("give only one of --js and --mjs");
            options.language = argument == "--js" ? Language::Script : Language::Module;
        } else if (argument == "--src" || argument == "--out") {
            // Steps onto the value, which is taken whatever it looks like: "--src --out" makes
            // "--out" the source.
            if (++i == arguments.size()) throw UsageError(argument + " needs a value");
            (argument == "--src" ? options.source : options.output) = arguments[i];
        } else {
            throw UsageError("unknown argument " + argument);
        }
    }
    // Checked after the loop because --help may stand anywhere; an empty value counts as missing.
    if (!options.help && (options.source.empty() || options.output.empty())) {
        throw UsageError("both --src and --out are needed");
    }
    return options;
}

Failure file_failure(const char* action, const std::string& name) {
    return Failure(std::string("cannot ") + action + " " + name + ": " + std::strerror(errno));
}

std::string read_source(const std::string& name) {
    // Stays null for stdin, so that only a file opened here is owned here.
    const orvane::FilePtr opened = name == "stdin" ? nullptr : orvane::open_file(name, "rb");
    std::FILE* file = name == "stdin" ? stdin : opened.get();
    if (!file) throw file_failure("read", name);
    std::string text;
    char block[16384];
    while (const size_t count = std::fread(block, 1, sizeof block, file)) text.append(block, count);
    // A count of zero means the end or an error; without this check a source cut short would be
    // compiled.
    if (std::ferror(file)) throw file_failure("read", name);
    return text;
}

// A null file gives false, so callers handle a failed open and a failed write alike. The flush
// brings out errors that buffering would hold back.
bool write_all(std::FILE* file, std::string_view bytes) {
    return file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fflush(file) == 0;
}

void write_output(const std::string& name, std::string_view bytes) {
    namespace fs = std::filesystem;
    if (name == "stdout") {
        if (!write_all(stdout, bytes)) throw file_failure("write", name);
        return;
    }
    // A file appears whole or not at all; a device or a pipe can only be written in place.
    std::error_code error;
    const fs::path path = orvane::native::to_path(name);
    // False for a path that does not exist yet, so a new file takes the ".partial" route.
    const bool in_place = fs::is_other(fs::status(path, error));
    const std::string target = in_place ? name : name + ".partial";
    if (!write_all(orvane::open_file(target, "wb").get(), bytes)) {
        // Built before the removal, which may change errno.
        const Failure failure = file_failure("write", name);
        if (!in_place) fs::remove(orvane::native::to_path(target), error);
        throw failure;
    }
    if (in_place) return;
    fs::rename(orvane::native::to_path(target), path, error);
    if (!error) return;
    // The rename reports through error, not errno, and the removal below overwrites it, so the
    // message is made first.
    const Failure failure("cannot write " + name + ": " + error.message());
    fs::remove(orvane::native::to_path(target), error);
    throw failure;
}

void convert(const Options& options) {
    const std::string source = read_source(options.source);
    Warnings warnings;
    const std::string compiled =
        options.language == Language::Html
            ? compile_page(source, warnings)
            : compile_to_binary({source, options.language == Language::Module}, warnings);
    // If this throws, the warnings are not printed.
    write_output(options.output, compiled);
    for (const Warning& warning : warnings) {
        std::fprintf(stderr, "%s:%d: warning: %s\n", options.source.c_str(), warning.line,
                     warning.message.c_str());
    }
}

}  // namespace
}  // namespace ofbs

int main(int argc, char** argv) {
    // Compiled documents and bytecode go through the pipes as they are.
    orvane::use_binary_standard_streams();
    try {
        const std::vector<std::string> arguments = orvane::program_arguments(argc, argv);
        // Skips the program's name; an empty list has none, and subspan(1) would be out of range.
        const ofbs::Options options =
            ofbs::parse_options(std::span(arguments).subspan(arguments.empty() ? 0 : 1));
        if (options.help) {
            std::fputs(ofbs::kHelp, stdout);
        } else {
            ofbs::convert(options);
        }
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "ofbs: %s\n", error.what());
        // The pointer form of the cast gives null for other exceptions instead of throwing.
        return dynamic_cast<const ofbs::UsageError*>(&error) ? 2 : 1;
    }
}
