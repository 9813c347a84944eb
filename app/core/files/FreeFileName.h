// Finding the first free name in a numbered series ("IMG0001_1.jpg",
// "IMG0001_2.jpg", ...): one loop for every place that must not replace a
// file.
#pragma once

#include <QString>

#include <functional>

// The first nameFor(n), for n = first, first + 1, ..., last, that taken()
// says is free; an empty string when every one is taken. taken() may also
// claim the name (create the file), so that a name found is one nobody else
// gets.
QString FirstFreeName(int first, int last, const std::function<QString(int n)>& nameFor,
                      const std::function<bool(const QString& name)>& taken);
