/*
 * Turns what a preset load passed over into text lines for the user. The whole-chunk refusal comes
 * first, then assignment notes, records and the unread tail.
 */
#include "engine/preset/qelPresetPassedOver.h"

#include "framework/qelFormatted.h"

namespace {

// The switch has no default, so a compiler that warns about unhandled enumerators can point out a
// new cause without text.
const char* causeText(qelPresetPassedOver::Cause cause) {
  using Cause = qelPresetPassedOver::Cause;
  switch (cause) {
    case Cause::UnknownType: return "a module this version does not know";
    case Cause::CutShort: return "cut short";
    case Cause::DamagedLength: return "its length is damaged";
    case Cause::PastTheEnd: return "runs past the end of the file";
    case Cause::NotDeciphered: return "does not decipher";
    case Cause::WrongLength: return "not as long as its head says";
    case Cause::Newer: return "saved by a newer version of this program";
  }
  return "damaged";
}

const char* outcomeText(const qelPresetPassedOver::Record& record) {
  // Tested before the cause: a record missing from the chain has no settings to speak of.
  if (record.leftOut) return "left out";
  // The module read a block of another length than stored: some values may be defaults.
  if (record.cause == qelPresetPassedOver::Cause::WrongLength) return "its settings may not all come back";
  return "opened with its default settings";
}

}  // namespace

std::vector<std::string> qelPresetPassedOver::lines() const {
  std::vector<std::string> out;
  if (!refusal.empty()) out.push_back(refusal);
  for (const std::string& note : assignments) out.push_back(note);
  for (const Record& r : records) {
    // The name carries its own leading space and quotes, so an empty one leaves no gap: record 3
    // gives "record 3: cut short; left out".
    const std::string name = r.typeName.empty() ? std::string() : " \"" + r.typeName + "\"";
    out.push_back(qelFormatted("record %d%s: %s; %s", r.number, name.c_str(), causeText(r.cause), outcomeText(r)));
  }
  if (unreadBytes > 0)
    out.push_back(qelFormatted("the %lld bytes after record %d: not read; any module stored there is left out",
                               static_cast<long long>(unreadBytes), unreadAfter));
  return out;
}
