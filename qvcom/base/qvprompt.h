// The no-prompt switch: in no-prompt mode questions are answered with their
// default button instead of being shown.
#pragma once

class IQVPrompt {
 public:
  IQVPrompt() = default;
  IQVPrompt(const IQVPrompt&) = default;
  IQVPrompt& operator=(const IQVPrompt&) = default;
  virtual ~IQVPrompt() = default;

  virtual bool IsNoPrompt() const = 0;
  void SetNoPrompt(bool on) { m_bNoPrompt = on; }

 protected:
  void Init() { m_bNoPrompt = false; }
  bool m_bNoPrompt = false;
};
