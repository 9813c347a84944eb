// Linked into every camera test program of a ThreadSanitizer build: OpenCV's
// parallel loops run on the calling thread. OpenCV hands them to TBB, whose
// synchronisation the sanitizer cannot see, so every loop would be reported as
// racing with its caller. (OPENCV_FOR_THREADS_NUM does not help: with TBB it
// only sizes the pool that cv::setNumThreads(-1) asks for.)
#include <opencv2/core/utility.hpp>

namespace {

const bool serialLoops = [] {
    cv::setNumThreads(0);  // 0: no threads at all, every loop on its caller
    return true;
}();

}  // namespace
