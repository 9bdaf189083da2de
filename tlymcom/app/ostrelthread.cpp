#include "tlymcom/app/ostrelthread.h"

COstrelThread::COstrelThread(THREADPROC proc, void* param, CQVThread* parent, uint32_t flags)
    : CQVThread(proc, param, parent, flags) {}

// The procedure ends before the base goes (the base joins it).
COstrelThread::~COstrelThread() = default;
