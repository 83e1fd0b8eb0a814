#pragma once
// The orders the queue can be sorted in. The queue owns the comparisons; the model keeps the key
// the user chose as a view preference.

enum class SortKey { added, name, original, compressed, saved, status };
