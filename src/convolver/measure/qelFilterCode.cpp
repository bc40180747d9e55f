/*
 * Writes source text that sets up the three filters, in two forms. oneShot prints the current
 * settings as fixed arguments. For the table form, entry captures the settings at one position,
 * sharedEntries offers a list to gather such entries in, and arrayCode turns a list into arrays
 * and setup calls. formatArray writes the arrays and setupLine the calls that look them up, so the
 * names both use (freq, db, q and tg with the filter's number) have to agree.
 */
#include "convolver/measure/qelFilterCode.h"

#include "convolver/measure/qelSpiceReader.h"

namespace {

constexpr const char* kPot = "fNormalizedPotValue";

// Types 3 to 5 refer to the db array and types 5 and 6 to the q array, so the caller has to have
// written these. A type outside 1 to 6 gives empty text, without end.
wxString setupLine(int32_t filter, int32_t type, const char* end) {
  const wxString f = wxString::Format("getInterArrayValue(freq%d, %s)", filter, kPot);
  const wxString db = wxString::Format("getInterArrayValue(db%d, %s)", filter, kPot);
  const wxString q = wxString::Format("getInterArrayValue(q%d, %s)", filter, kPot);
  const wxString head = wxString::Format("FILTERNAME%d.", filter);
  switch (type) {
    case 1: return head + "setupLP(getSampleRate(), " + f + ");" + end;
    case 2: return head + "setupHP(getSampleRate(), " + f + ");" + end;
    case 3: return head + "setupLSm(getSampleRate(), " + f + ", " + db + ");" + end;
    case 4: return head + "setupHSm(getSampleRate(), " + f + ", " + db + ");" + end;
    case 5: return head + "setupEQ(getSampleRate(), " + f + ", " + db + ", " + q + ");" + end;
    case 6: return head + "setupLP(getSampleRate(), " + f + ", " + q + ");" + end;
    default: return {};
  }
}

}  // namespace

wxString qelFilterCode::oneShot(const qelBodePresenterSettings& s) {
  wxString text;
  const float types[3] = {s.filter1Type, s.filter2Type, s.filter3Type};
  const double f[3] = {s.filter1Frequency, s.filter2Frequency, s.filter3Frequency};
  const double g[3] = {s.filter1Gain(), s.filter2Gain(), s.filter3Gain()};
  const double q = s.filter2Q;
  for (int32_t i = 0; i < 3; ++i) {
    const int32_t n = i + 1;
    const float t = types[i];
    if (t == 1.0f) text += wxString::Format("FILTER%d.setupLP(getSampleRate(), %.1f);\n", n, f[i]);
    if (t == 2.0f) text += wxString::Format("FILTER%d.setupHP(getSampleRate(), %.1f);\n", n, f[i]);
    if (t == 3.0f) text += wxString::Format("FILTER%d.setupLSm(getSampleRate(), %.1f, %.3f);\n", n, f[i], g[i]);
    if (t == 4.0f) text += wxString::Format("FILTER%d.setupHSm(getSampleRate(), %.1f, %.3f);\n", n, f[i], g[i]);
    // Types 5 and 6 need a Q, and filter 2 is the only one the settings give one.
    if (n == 2 && t == 5.0f) text += wxString::Format("FILTER2.setupEQ(getSampleRate(), %.1f, %.3f, %.3f);\n", f[i], g[i], q);
    if (n == 2 && t == 6.0f) text += wxString::Format("FILTER2.setupLP(getSampleRate(), %.1f, %.3f);\n", f[i], q);
    // The total gain goes out with filter 1, after its setup line, and is left out when that
    // filter's type is 0.
    if (n == 1 && t > 0.0f) text += wxString::Format("FILTER1.setGainDB(%.3f);\n", static_cast<double>(s.totalGain()));
  }
  return text;
}

qelFilterArrayEntry qelFilterCode::entry(const wxString& positionText, const qelBodePresenterSettings& s) {
  qelFilterArrayEntry e;
  e.position = qelSpiceReader::leadingNumber(positionText.utf8_string());
  e.frequency[0] = s.filter1Frequency;
  e.frequency[1] = s.filter2Frequency;
  e.frequency[2] = s.filter3Frequency;
  e.gain[0] = s.filter1Gain();
  e.gain[1] = s.filter2Gain();
  e.gain[2] = s.filter3Gain();
  e.q2 = s.filter2Q;
  // The choice indices are whole numbers held as floats; arrayCode compares them as integers.
  e.type[0] = static_cast<int32_t>(s.filter1Type);
  e.type[1] = static_cast<int32_t>(s.filter2Type);
  e.type[2] = static_cast<int32_t>(s.filter3Type);
  e.totalGain = s.totalGain();
  return e;
}

// filter counts from 1 and has to be 1 to 3, though it has no effect on kQ and kTotalGain. Entries
// at 0 and 1 with 500 and 2000 Hz give "static iARRAY freq1[] = { {0.000, 500.000}, {1.000,
// 2000.000} };".
wxString qelFilterCode::formatArray(const std::vector<qelFilterArrayEntry>& entries, const char* name, Field field,
                                    int32_t filter) {
  wxString text = wxString::Format("static iARRAY %s[] = {", name);
  const int32_t i = filter - 1;
  // Entries go out in list order, not sorted by position.
  for (size_t n = 0; n < entries.size(); ++n) {
    const qelFilterArrayEntry& e = entries[n];
    const float value = field == Field::kFrequency ? e.frequency[i]
                        : field == Field::kGain    ? e.gain[i]
                        : field == Field::kQ       ? e.q2
                                                   : e.totalGain;
    text += wxString::Format(" {%.3f, %.3f}", e.position, static_cast<double>(value));
    if (n + 1 < entries.size()) text += ",";
  }
  return text + " };\n";
}

wxString qelFilterCode::arrayCode(const std::vector<qelFilterArrayEntry>& entries) {
  wxString text;
  if (entries.empty()) return text;
  // Later entries add their numbers to the tables even if their own types differ.
  const qelFilterArrayEntry& first = entries.front();
  const int32_t t1 = first.type[0], t2 = first.type[1], t3 = first.type[2];
  if (t1 > 0) {
    text += formatArray(entries, "freq1", Field::kFrequency, 1);
    // Types 1 and 2, the low and high pass, take no gain, so the db table starts at type 3.
    if (t1 > 2) text += formatArray(entries, "db1", Field::kGain, 1);
    text += formatArray(entries, "tg1", Field::kTotalGain, 1);
    text += "\n";
    // Types above 4 would look up a q1 array, which is not written, so they get no setup line; the
    // gain line follows either way.
    if (t1 <= 4) text += setupLine(1, t1, "\n");
    text += wxString::Format("FILTERNAME1.setGainDB(getInterArrayValue(tg1, %s));\n\n", kPot);
  }
  if (t2 > 0) {
    text += formatArray(entries, "freq2", Field::kFrequency, 2);
    if (t2 > 2) text += formatArray(entries, "db2", Field::kGain, 2);
    if (t2 > 4) text += formatArray(entries, "q2", Field::kQ, 2);
    text += "\n";
    // No upper limit is needed here, because the q2 table is written for types 5 and 6.
    text += setupLine(2, t2, "\n\n");
  }
  if (t3 > 0) {
    text += formatArray(entries, "freq3", Field::kFrequency, 3);
    if (t3 > 2) text += formatArray(entries, "db3", Field::kGain, 3);
    text += "\n";
    if (t3 <= 4) text += setupLine(3, t3, "\n\n");
  }
  return text;
}

// Returned by reference, so every caller works on the same list.
std::vector<qelFilterArrayEntry>& qelFilterCode::sharedEntries() {
  static std::vector<qelFilterArrayEntry> entries;
  return entries;
}
