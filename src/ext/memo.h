// memo(component, comparer): a component that renders only when its props have changed.
#pragma once

#include "ext/native_call.h"

namespace orvane {

CPWorker cpMemo;

}  // namespace orvane
