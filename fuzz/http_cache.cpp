// Entries of the HTTP disk cache, as another process or a damaged disk may have left them: the head file,
// a NUL, then the body. Each is offered to a load, and to the answer of a revalidation.
#include "FuzzHost.h"
#include "FuzzInput.h"
#include "core/helper/data/DataStreamMgr.h"
#include "core/helper/services/Container.h"
#include "core/net/CacheMgr.h"
#include "core/net/http_properties.h"
#include "platform/files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace orvane;
    fuzz::fuzz_host();
    fuzz::FuzzInput input(data, size);
    const std::string_view head = input.text(8192);
    const std::string_view body = input.rest();

    const Uri uri("http://127.0.0.1:9/entry");
    Container& container = Container::instance();
    const std::string path = container.service<CacheMgr>().entryPath(uri);
    write_file(path, body);
    write_file(path + "_head", head);

    DataStreamMgr& loads = container.data_stream_mgr();
    ObjectPtr<DataStream> stream;
    loads.sigBeforeLoad.emit(0, uri, stream);
    stream = make_object<DataStream>(std::string_view("answer"));
    stream->setHeader(net::kStatusHeader, "304");
    loads.sigAfterLoad.emit(0, uri, stream);

    remove_path(path);
    remove_path(path + "_head");
    return 0;
}
