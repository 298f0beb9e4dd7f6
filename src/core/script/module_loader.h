// How scripts reach other script files: `import` declarations, and the global function "import", which loads
// asynchronously. A file may also be a classic script: it runs once and stands as a module without exports.
#pragma once

#include <string>
#include <string_view>

#include "quickjs.h"

namespace orvane::script {

// Sets the runtime's module callbacks and defines the globals "import" and "addModuleAlias".
void install_module_loader(JSContext* ctx);

// Puts the namespaces of the engine's modules "std" and "os" on the global object under their names. Each
// module is evaluated when its name is first read, unless an import has done that already; either way the
// page sees one namespace object.
void declare_engine_module_globals(JSContext* ctx);

// The name under which `requested` is loaded for the importer `base`, which may be empty. An alias wins over
// every other rule; bare names, "@" names and full addresses stay as they are; a path is resolved against the
// importer or else the working directory, and gets ".js" when it has no extension.
std::string normalize_module_name(JSContext* ctx, std::string_view base, std::string_view requested);

}  // namespace orvane::script
