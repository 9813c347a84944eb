// The capture worker's thread and its count of jobs on their way.
#include "CaptureWorker.h"

CaptureWorker::CaptureWorker(QObject* parent) : QObject(parent) {
    pool_.setMaxThreadCount(1);
    // The thread stays for the next capture instead of being made again.
    pool_.setExpiryTimeout(-1);
}

CaptureWorker::~CaptureWorker() {
    pool_.clear();
    pool_.waitForDone();
}

void CaptureWorker::startOne() {
    if (pending_++ == 0) emit busyChanged(true);
}

void CaptureWorker::finishOne() {
    if (--pending_ == 0) emit busyChanged(false);
}
