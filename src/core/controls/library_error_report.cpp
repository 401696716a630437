/*
 * Builds and delivers the control library's error reports. A ControlTrap turns a caught exception
 * or a FailureInfo into the text "(n) 'description", builds the source from the current routing's
 * procedure prefix, its owner and its procedure, and hands both to the routing's sink. The routing
 * is one function-local static that SetControlErrorRouting or UseBuilderErrorRouting replaces
 * whole. CLibraryErrorReport is one such sink: it shows the text in a critical prompt, then
 * appends it to a size-limited log file beside the library. Every reporting path swallows its own
 * exceptions, so a failed report never stops the procedure that raised it.
 */
#include "core/controls/library_error_report.h"

#include <utility>

#include "platform/file_system.h"

namespace mw::controls {

namespace {

// A function-local static, so every caller shares one routing built on first use; it starts with
// ControlErrorRouting's defaults, whose sink is null, so reports are dropped until a routing with
// a sink is set.
ControlErrorRouting& Routing() {
  static ControlErrorRouting routing;
  return routing;
}

// Forwards to whatever the builder's error sink is at the time of a report.
class BuilderSinkForwarder : public IErrorSink {
 public:
  // The builder's sink is looked up at each report, not at construction, so a sink installed or
  // replaced later still receives reports; with no current sink the report is dropped.
  void Write(const std::string& text, const std::string& source, int line) noexcept override {
    if (IErrorSink* sink = CurrentErrorSink()) sink->Write(text, source, line);
  }
};

}  // namespace

void SetControlErrorRouting(ControlErrorRouting routing) { Routing() = std::move(routing); }
const ControlErrorRouting& CurrentControlErrorRouting() { return Routing(); }

void UseBuilderErrorRouting() {
  // Static so that the routing's sink pointer stays valid for the rest of the program; this
  // routing sets closingQuoteAlways, so every text ends with a quote whatever the trap asks.
  static BuilderSinkForwarder forwarder;
  SetControlErrorRouting({"QvPatchManager.", ProgramName(), &forwarder, true});
}

std::string LibraryFailureText(const FailureInfo& failure, bool closingQuote) {
  // Example: number 5 and description "Bad value" give "(5) 'Bad value", or "(5) 'Bad value'" with
  // the closing quote.
  std::string text = "(" + std::to_string(failure.number) + ") '" + failure.description;
  if (closingQuote) text += "'";
  return text;
}

void ControlTrap::Report(const std::exception_ptr& failure, int number) noexcept {
  try {
    // Uses the number Step already took, so the report carries the failing statement's own number.
    Send(DescribeException(failure), number);
  } catch (...) {
    // A report that cannot be built is lost; the procedure still goes on.
  }
}

void ControlTrap::ReportFailure(const FailureInfo& failure) noexcept {
  try {
    // Takes the next statement number and advances it, so a trap that ran statements 100 and 101
    // reports this failure as 102 and its next Step gets 103.
    Send(failure, next_++);
  } catch (...) {
  }
}

void ControlTrap::Send(const FailureInfo& failure, int number) noexcept {
  try {
    // The routing is read at each send, so a later SetControlErrorRouting also reaches traps built
    // earlier; the quote closes when either the trap or the routing asks for it.
    const ControlErrorRouting& routing = CurrentControlErrorRouting();
    if (!routing.sink) return;
    const std::string text =
        LibraryFailureText(failure, closingQuote_ || routing.closingQuoteAlways);
    std::string source = routing.procedurePrefix;
    // Example: prefix "QvSupportCtls.", owner "Splitter" and procedure "Layout" give the source
    // "QvSupportCtls.Splitter.Layout".
    source.append(owner_).append(".").append(procedure_);
    routing.sink->Write(text, source, number);
  } catch (...) {
  }
}

std::string LibraryReportText(const std::string& text, const std::string& source, int line) {
  if (source.empty()) return text;
  return text + "\r\n\r\nIn: " + source + ", line: " + std::to_string(line);
}

std::string LibraryReportBoxText(const std::string& reportText, const std::string& folder) {
  return "Error in SupportCtls: " + reportText + "\r\n\r\nThe error will be logged to: " + folder +
         kLibraryLogFileName;
}

void CLibraryErrorReport::Write(const std::string& text, const std::string& source,
                                int line) noexcept {
  try {
    const std::string full = LibraryReportText(text, source, line);
    if (prompt_) {
      platform::PromptRequest request;
      request.text = LibraryReportBoxText(full, folder_);
      request.title = kLibraryReportTitle;
      request.icon = platform::PromptIcon::Critical;
      // The prompt's own failure is caught here, separately, so the log entry is still written
      // after a box that failed.
      try {
        prompt_->Ask(request);
      } catch (...) {
      }
    }
    const std::string path = LogPath();
    const std::optional<std::uint64_t> size = platform::FileSize(path);
    // A log larger than kLibraryLogLimit bytes is deleted so this entry starts a new file; when no
    // size can be read the file is left as it is.
    if (size && *size > kLibraryLogLimit) platform::RemoveFile(path);
    std::string entry;
    // The header is added until an append succeeds, so a failed first write repeats "New Session"
    // on the next report.
    if (!sessionWritten_) entry = "New Session\r\n";
    entry += full + "\r\n";
    if (platform::AppendToFile(path, entry)) sessionWritten_ = true;
  } catch (...) {
  }
}

}  // namespace mw::controls
