#pragma once

#include <zolt/layout/zoltAllg.h>
#include <zolt/layout/zoltAllg0.h>

namespace zolt {

// Turns the tables of 07.08.11 into those of 10.09.11, table by table, field by field.
// Strings are cut to their capacity and keep the slack `neu` already holds, so for output
// that depends only on the input `neu` must be cleared BEFORE the file is read: this does not
// clear it, because the reader has already put Tab15 there. A run is therefore
//   neu.Clear(); old.Clear(); ReadLayout0707(file, old, neu); ConvertLayout(old, neu);
// Each counted list of `neu` is sized to the old list's size; records it gains start zeroed.
void ConvertLayout(const TzoltAllg0& old, TzoltAllg& neu);

} // namespace zolt
