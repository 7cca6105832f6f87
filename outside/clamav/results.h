#pragma once
// What became of each file a scan was given: infected (once), clean, or not scanned
// with the reason. Whatever engine answers, and in whatever order, the files' results
// are handed on once each and in the order of the list, so the lines for a file stay
// together and the walk's order holds.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace outside {

enum class Verdict { kClean, kNotScanned, kInfected };  // a later one outweighs an earlier

struct FileResult {
  Verdict verdict = Verdict::kNotScanned;
  std::string detail;  // the signature when infected, the reason when not scanned
};

// An engine's answer for one file ("OK", "<signature> FOUND", "<problem> ERROR", ...)
// as a result. An answer that a limit was exceeded is never clean: the file was not
// (wholly) scanned.
FileResult ResultOfAnswer(std::string_view answer);

// Collects the answers for a list of `count` files and hands each file's result on
// once, in list order; a file that got no answer at all goes on as `unanswered`.
class ResultsInOrder {
 public:
  using Out = std::function<void(std::size_t index, const FileResult&)>;
  ResultsInOrder(std::size_t count, FileResult unanswered, Out out);

  // An answer for file `index`; of several answers for a file the weightiest stands.
  void Answer(std::size_t index, FileResult result);
  // Every file before `index` has had all its answers: their results go on.
  void SettledBefore(std::size_t index);
  // The end of the run: the rest go on.
  void Finish() { SettledBefore(results_.size()); }

  std::size_t answered() const { return answered_; }

 private:
  std::vector<FileResult> results_;
  std::vector<bool> has_;
  FileResult unanswered_;
  std::size_t next_ = 0;
  std::size_t answered_ = 0;
  Out out_;
};

}  // namespace outside
