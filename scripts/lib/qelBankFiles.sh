# Readers of the program's stored files, for the end-to-end tests: bank files
# (banks/N.bank) and exported program files. Little-endian int32 fields, 512-byte
# UTF-32BE name fields.
#
# Bank file: int32 version 2, int32 bank id, name, 512 reserved bytes, then records
#   {int32 program index, name, int32 data size, data} up to the end of the file.
# Program file: int32 version 1, name, int32 data size, data.

QEL_BANK_HEADER=1032
QEL_RECORD_HEAD=520

# qel_int32 FILE OFFSET: the little-endian int32 at OFFSET.
qel_int32() { od -An -v -t d4 --endian=little -j "$2" -N 4 "$1" 2>/dev/null | tr -d ' '; }
# qel_bytes FILE OFFSET COUNT: COUNT raw bytes from OFFSET.
qel_bytes() { tail -c +$(($2 + 1)) "$1" | head -c "$3"; }
# qel_name FILE OFFSET: the 512-byte UTF-32BE text field at OFFSET, up to its first zero.
qel_name() { qel_bytes "$1" "$2" 512 | iconv -f UTF-32BE -t UTF-8 2>/dev/null | tr -d '\0'; }

qel_bank_version() { qel_int32 "$1" 0; }
qel_bank_id() { qel_int32 "$1" 4; }
qel_bank_name() { qel_name "$1" 8; }

# qel_bank_records FILE: one line a record, "OFFSET INDEX SIZE NAME", in file order.
qel_bank_records() {
  local file=$1 at=$QEL_BANK_HEADER total index size
  total=$(stat -c %s "$file" 2>/dev/null) || return 1
  while ((at + QEL_RECORD_HEAD <= total)); do
    index=$(qel_int32 "$file" "$at")
    size=$(qel_int32 "$file" $((at + 516)))
    ((size >= 0 && at + QEL_RECORD_HEAD + size <= total)) || return 1
    echo "$at $index $size $(qel_name "$file" $((at + 4)))"
    at=$((at + QEL_RECORD_HEAD + size))
  done
}
# "INDEX:NAME" of every record, space-separated, for messages and comparisons.
qel_bank_programs() { qel_bank_records "$1" | awk '{ i = $2; $1 = $2 = $3 = ""; sub(/^ +/, ""); printf "%s%s:%s", sep, i, $0; sep = " " }'; }

# qel_bank_record FILE INDEX: "OFFSET SIZE" of the first record of that program index.
qel_bank_record() { qel_bank_records "$1" | awk -v i="$2" '$2 == i { print $1, $3; exit }'; }
# qel_bank_record_size FILE INDEX: the data size of that program, empty without one.
qel_bank_record_size() { qel_bank_record "$1" "$2" | cut -d' ' -f2; }

# qel_program_file_matches PROGRAM-FILE BANK-FILE INDEX: the exported program file is
# version 1 and holds that program's name field, data size and data byte for byte.
qel_program_file_matches() {
  local record offset size
  record=$(qel_bank_record "$2" "$3") || return 1
  [[ -n "$record" ]] || return 1
  read -r offset size <<<"$record"
  [[ "$(qel_int32 "$1" 0)" == 1 && "$(qel_int32 "$1" 516)" == "$size" ]] || return 1
  [[ "$(stat -c %s "$1")" == $((QEL_RECORD_HEAD + size)) ]] || return 1
  cmp -s <(qel_bytes "$1" 4 512) <(qel_bytes "$2" $((offset + 4)) 512) &&
    cmp -s <(qel_bytes "$1" "$QEL_RECORD_HEAD" "$size") <(qel_bytes "$2" $((offset + QEL_RECORD_HEAD)) "$size")
}

# qel_bank_copy_of IMPORTED SOURCE ID: IMPORTED is SOURCE with the bank id ID in its header.
qel_bank_copy_of() {
  [[ "$(qel_bank_id "$1")" == "$3" && "$(stat -c %s "$1")" == "$(stat -c %s "$2")" ]] &&
    cmp -s <(qel_bytes "$1" 0 4) <(qel_bytes "$2" 0 4) &&
    cmp -s <(tail -c +9 "$1") <(tail -c +9 "$2")
}
