// The editor window with a large script: opening a 50 MB file (UTF-8, and
// UTF-16 that is converted on the way in) into an empty editor and over a
// script already open, jumping from its start to its end and back, and
// finding a text that stands only at the end, with each kind of search;
// clearing it, for good and for undo, and setting it as UTF-8 or UTF-16
// text. Each should take well under a second. The lexer colours what comes
// into view while the window is idle; how long it takes to colour the whole
// script that way is measured too. Needs a display (xvfb-run in a terminal
// without one):
//
//   xvfb-run -a ./build-release/qvcomu/qvcomu_bench --benchmark_repetitions=5
//       --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
//
// (one command line).
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "qvcomu/editor/qvscintilla.h"
#include "qvcomu/editor/qvwndedit.h"

namespace {

constexpr size_t kScriptBytes = 50u << 20;
constexpr const char* kLastLine = "update orders set note = 'LastOrder' where id = 0;\n";

// The script's text, with one statement at the very end that the searches
// look for.
std::string MakeScript() {
  std::string s;
  s.reserve(kScriptBytes + 256);
  for (long n = 0; s.size() < kScriptBytes; ++n)
    s += "insert into orders (id, customer, note) values (" + std::to_string(n) + ", 'c" + std::to_string(n % 977) +
         "', 'shipped');\n";
  s += kLastLine;
  return s;
}

std::string Utf16LE(const std::string& ascii) {
  std::string out;
  out.reserve(2 * ascii.size() + 2);
  out.push_back('\xFF');
  out.push_back('\xFE');
  for (char c : ascii) {
    out += c;
    out += '\0';
  }
  return out;
}

struct Fixture {
  std::filesystem::path dir;
  std::string utf8Path, utf16Path;
  // The script's text, and the same as UTF-16.
  std::string script;
  std::u16string wide;
  wxFrame* frame = nullptr;
  CQVWndEdit* editor = nullptr;
};

Fixture& Get() {
  static Fixture f;
  return f;
}

void Write(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

void Pump() {
  while (wxTheApp->Pending()) wxTheApp->Dispatch();
  wxTheApp->ProcessIdle();
}

// Paints what has to be painted now, as the screen would show it.
void Paint(CQVWndEdit& ed) {
  ed.Refresh(false);
  ed.Update();
}

void LoadScript(CQVWndEdit& ed) {
  if (ed.GetLength() < int(kScriptBytes)) ed.OpenFile(Get().utf8Path.c_str(), 0);
}

// Range 0: the encoding (UTF-8, UTF-16LE); range 1: into an empty editor (0)
// or over the same script already open (1), whose text the load keeps for
// undo. Each iteration starts from an empty undo history, so that one run's
// history does not weigh on the next.
void BM_OpenFile(benchmark::State& state) {
  CQVWndEdit& ed = *Get().editor;
  const bool utf16 = state.range(0) == 1, over = state.range(1) == 1;
  const std::string& path = utf16 ? Get().utf16Path : Get().utf8Path;
  for (auto _ : state) {
    state.PauseTiming();
    ed.ClearText();
    if (over) {
      ed.OpenFile(path.c_str(), 0);
      ed.EmptyUndoBuffer();
    }
    Paint(ed);
    state.ResumeTiming();
    if (ed.OpenFile(path.c_str(), 0) != 1) state.SkipWithError("the file did not load");
    Paint(ed);
  }
  state.SetLabel(std::string(utf16 ? "UTF-16LE" : "UTF-8") + (over ? ", over the same script" : ", empty editor"));
  state.counters["MB"] = double(ed.GetLength()) / (1 << 20);
}
BENCHMARK(BM_OpenFile)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond)->Iterations(1);

// Opens the script into an emptied editor outside the timing, then jumps to
// its end and paints.
void JumpToTheEndOfAFreshScript(benchmark::State& state, CQVWndEdit& ed) {
  state.PauseTiming();
  ed.ClearText();
  ed.OpenFile(Get().utf8Path.c_str(), 0);
  Paint(ed);
  state.ResumeTiming();
  ed.CallScintilla(qvsci::SCI_DOCUMENTEND);
  Paint(ed);
}

// The first jump to the end of a freshly opened script and back to the start,
// each painted as the screen would show it.
void BM_ScrollToEndAndBack(benchmark::State& state) {
  CQVWndEdit& ed = *Get().editor;
  for (auto _ : state) {
    JumpToTheEndOfAFreshScript(state, ed);
    ed.SetSel(0, 0);
    ed.CallScintilla(qvsci::SCI_SCROLLCARET);
    Paint(ed);
  }
  state.counters["lines"] = ed.GetLineCount();
}
BENCHMARK(BM_ScrollToEndAndBack)->Unit(benchmark::kMillisecond)->Iterations(1);

// After the jump to the end, the idle passes that colour the whole script up
// to what is shown (the window answers between them).
void BM_ColourToTheEndWhileIdle(benchmark::State& state) {
  CQVWndEdit& ed = *Get().editor;
  for (auto _ : state) {
    JumpToTheEndOfAFreshScript(state, ed);
    long passes = 0, still = 0;
    for (int styled = ed.GetEndStyled(); styled < ed.GetLength();) {
      wxTheApp->ProcessIdle();
      ++passes;
      const int now = ed.GetEndStyled();
      if (now == styled && ++still > 100) {
        state.SkipWithError("the colouring stopped short of the end");
        break;
      }
      if (now != styled) still = 0;
      styled = now;
    }
    Paint(ed);
    state.counters["idle passes"] = double(passes);
  }
}
BENCHMARK(BM_ColourToTheEndWhileIdle)->Unit(benchmark::kMillisecond)->Iterations(1);

// Range 0: the script cleared for good (ClearText: no undo) or by Clear All
// (the old text kept for undo). Each iteration starts from the script open
// with an empty undo history.
void BM_Clear(benchmark::State& state) {
  CQVWndEdit& ed = *Get().editor;
  const bool undoable = state.range(0) == 1;
  for (auto _ : state) {
    state.PauseTiming();
    LoadScript(ed);
    ed.EmptyUndoBuffer();
    Paint(ed);
    state.ResumeTiming();
    if (undoable) {
      ed.ClearAll(0);
    } else {
      ed.ClearText();
    }
    Paint(ed);
    if (!ed.IsEmpty()) state.SkipWithError("the script was not cleared");
  }
  state.SetLabel(undoable ? "Clear All, kept for undo" : "ClearText");
}
BENCHMARK(BM_Clear)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(1);

// Undo of a Clear All of the script: the script comes back.
void BM_UndoClearAll(benchmark::State& state) {
  CQVWndEdit& ed = *Get().editor;
  for (auto _ : state) {
    state.PauseTiming();
    LoadScript(ed);
    ed.EmptyUndoBuffer();
    ed.ClearAll(0);
    Paint(ed);
    state.ResumeTiming();
    ed.CallScintilla(qvsci::SCI_UNDO);
    Paint(ed);
    if (ed.GetLength() < int(kScriptBytes)) state.SkipWithError("the script did not come back");
  }
}
BENCHMARK(BM_UndoClearAll)->Unit(benchmark::kMillisecond)->Iterations(1);

// Range 0: the script's text given to the editor as UTF-8 (SetTextA) or as
// UTF-16 (SetTextW), into an empty editor.
void BM_SetText(benchmark::State& state) {
  CQVWndEdit& ed = *Get().editor;
  const bool utf16 = state.range(0) == 1;
  for (auto _ : state) {
    state.PauseTiming();
    ed.ClearText();
    Paint(ed);
    state.ResumeTiming();
    if (utf16) {
      if (!ed.SetTextW(Get().wide.data(), Get().wide.size())) state.SkipWithError("the text was refused");
    } else {
      ed.SetTextA(Get().script.data(), Get().script.size());
    }
    Paint(ed);
  }
  state.SetLabel(utf16 ? "UTF-16" : "UTF-8");
  state.counters["MB"] = double(ed.GetLength()) / (1 << 20);
}
BENCHMARK(BM_SetText)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_FindAtTheEnd(benchmark::State& state) {
  CQVWndEdit& ed = *Get().editor;
  LoadScript(ed);
  CQVFind find;
  find.AttachTarget(&ed);
  find.SetQuiet(true);
  const int kind = int(state.range(0));
  const char* labels[] = {"plain", "match case", "whole word", "regular expression"};
  find.SetFindText(kind == 3 ? "'Last[A-Z][a-z]+'" : "LastOrder");
  find.SetMatchCase(kind == 1);
  find.SetMatchWholeWord(kind == 2);
  find.SetRegExp(kind == 3);
  const std::string last = kLastLine;
  const int expected = ed.GetLength() - int(last.size()) + int(last.find(kind == 3 ? "'Last" : "Last"));
  for (auto _ : state) {
    ed.SetSel(0, 0);
    if (find.Find(nullptr, 0) != expected) state.SkipWithError("the text was not found where it stands");
    Paint(ed);
  }
  state.SetLabel(labels[kind]);
}
BENCHMARK(BM_FindAtTheEnd)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (!std::getenv("DISPLAY")) {
    std::fprintf(stderr, "The editor benchmarks need a display (run them under xvfb-run).\n");
    return 1;
  }
  wxApp::SetInstance(new wxApp);
  if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) return 1;
  Fixture& f = Get();
  char tmpl[] = "/tmp/tlyeditbenchXXXXXX";
  f.dir = ::mkdtemp(tmpl);
  f.script = MakeScript();
  f.wide.assign(f.script.begin(), f.script.end());
  f.utf8Path = (f.dir / "script.sql").string();
  f.utf16Path = (f.dir / "script16.sql").string();
  Write(f.utf8Path, f.script);
  Write(f.utf16Path, Utf16LE(f.script));
  f.frame = new wxFrame(nullptr, wxID_ANY, "editor", wxPoint(0, 0), wxSize(1000, 800));
  f.editor = new CQVWndEdit;
  f.editor->Create("script", 0, wxRect(0, 0, 1000, 800), f.frame, wxID_ANY);
  f.editor->SetLexer(LEXER::SQL);
  f.editor->SetLineNumbers(true);
  f.frame->Show();
  Pump();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  f.frame->Destroy();
  Pump();
  std::filesystem::remove_all(f.dir);
  wxEntryCleanup();
  return 0;
}
