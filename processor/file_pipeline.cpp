#include "processor/file_pipeline.h"

namespace dromlex {

Next run_file_pipeline(Run&) { return Next::tic; }

}  // namespace dromlex
