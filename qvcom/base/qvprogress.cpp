/*
 * Keeps atomic done and total counters and a stack of frames for nested steps. The live values are
 * in the counters; a frame receives them when a deeper step is pushed and gives them back when
 * that step is popped. Changes to the counters end in OnProgressChange, except in copying and in
 * AddDone, whose callers notify.
 */
#include "qvcom/base/qvprogress.h"

IQVProgress::IQVProgress(const IQVProgress& o)
    : m_nDone(o.m_nDone.load()), m_nTotal(o.m_nTotal.load()), m_frames(o.m_frames) {}

IQVProgress& IQVProgress::operator=(const IQVProgress& o) {
  if (this != &o) {
    m_nDone = o.m_nDone.load();
    m_nTotal = o.m_nTotal.load();
    m_frames = o.m_frames;
  }
  return *this;
}

void IQVProgress::GetProgressInfo(uint64_t& done, uint64_t& total) const {
  done = m_nDone;
  total = m_nTotal;
}

int32_t IQVProgress::GetPercentDone() const {
  uint64_t done = m_nDone, total = m_nTotal;
  // Tested first so that SetProgressNA, which stores total 0, yields -2 rather than -1; it also
  // prevents a division by zero.
  if (total == 0) return -2;
  if (done == Unset || total == Unset) return -1;
  return int32_t(double(done) / double(total) * 100.0);
}

void IQVProgress::Clear() {
  m_frames.clear();
  m_nDone = Unset;
  m_nTotal = Unset;
  OnProgressChange();
}

void IQVProgress::ClearTotalCount() {
  m_nTotal = Unset;
  OnProgressChange();
}

void IQVProgress::SetDoneCount(uint64_t count) {
  m_nDone = count;
  OnProgressChange();
}

void IQVProgress::SetTotalCount(uint64_t count) {
  m_nTotal = count;
  OnProgressChange();
}

void IQVProgress::SetProgressNA() {
  m_nDone = Unset;
  m_nTotal = 0;
  OnProgressChange();
}

bool IQVProgress::AddDone(uint64_t count) {
  if (count == 0) return false;
  // The first count on an unset counter starts from 0, not from all ones.
  uint64_t before = m_nDone.fetch_add(count);
  // Adding 5 to all ones wraps to 4, and this step makes it 5.
  if (before == Unset) m_nDone.fetch_add(1);
  return true;
}

void IQVProgress::IncrementDoneCount() {
  AddDone(1);
  OnProgressChange();
}

void IQVProgress::IncrementDoneCount(uint64_t count) {
  if (AddDone(count)) OnProgressChange();
}

void IQVProgress::DecrementDoneCount() {
  uint64_t before = m_nDone.fetch_sub(1);
  // Subtracting from 0 wraps to all ones, which would read as Unset.
  if (before == 0) m_nDone = 0;
  OnProgressChange();
}

void IQVProgress::IncrementTotalCount() {
  uint64_t before = m_nTotal.fetch_add(1);
  if (before == Unset) m_nTotal.fetch_add(1);
  OnProgressChange();
}

void IQVProgress::PushProgressInfo(uint64_t total, uint64_t done) {
  if (m_frames.empty())
    m_frames.emplace_back(m_nDone.load(), m_nTotal.load());
  else
    m_frames.back() = tagFrame(m_nDone.load(), m_nTotal.load());
  // At 3 of 10, pushing a total of 4 leaves the frames 3/10 and 0/4; popping restores 3/10.
  m_frames.emplace_back(done, total);
  m_nDone = done;
  m_nTotal = total;
  OnProgressChange();
}

void IQVProgress::PopProgressInfo() {
  if (!m_frames.empty()) m_frames.pop_back();
  // Popping the last frame leaves the counters as they are.
  if (!m_frames.empty()) {
    m_nDone = m_frames.back().m_nDone.load();
    m_nTotal = m_frames.back().m_nTotal.load();
  }
  OnProgressChange();
}

void IQVProgress::PopPushProgressInfo(uint64_t total, uint64_t done) {
  PopProgressInfo();
  PushProgressInfo(total, done);
}
