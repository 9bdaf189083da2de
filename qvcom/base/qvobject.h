// The common root of the library's objects. It holds nothing; it lets
// unrelated objects (items to close and their owners, statements, readers) be
// passed around and destroyed through one base.
#pragma once

class CQVObject {
 public:
  CQVObject() = default;
  CQVObject(const CQVObject&) {}
  CQVObject& operator=(const CQVObject&) { return *this; }
  virtual ~CQVObject() = default;
};
