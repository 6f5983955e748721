#pragma once

// What the filter benchmarks share: the data module opened as after the splash, and the
// cheapest read of a field in place, for the bare loops the filters are compared with.

#include "core/dm.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

inline TDM &benchDM()
{
    static TDM *m = [] {
        auto *d = new TDM;
        DM = d;
        d->openAll();
        d->mdKOATUU->setFiltered(true);
        d->mdSchools->setFiltered(true);
        return d;
    }();
    return *m;
}

// Reads one field of every row and nothing else.
template <typename Read>
void bareLoop(benchmark::State &state, const Table &t, const char *field, Read read)
{
    const int f = t.requireField(QString::fromLatin1(field));
    for (auto _ : state) {
        qsizetype n = 0;
        for (int r = 0; r < t.rowCount(); ++r)
            n += read(t.raw(r, f));
        benchmark::DoNotOptimize(n);
    }
}

// The text's first character: touches the characters, as any comparison must.
inline qsizetype textRead(const QVariant &v)
{
    if (v.typeId() != QMetaType::QString)
        return 0;
    const QString &s = *static_cast<const QString *>(v.constData());
    return s.isEmpty() ? 0 : s.front().unicode();
}

inline qsizetype intValue(const QVariant &v)
{
    return v.typeId() == QMetaType::Int ? *static_cast<const int *>(v.constData()) : 0;
}

#define FILTER_BENCH_MAIN                                                                           \
    int main(int argc, char **argv)                                                                 \
    {                                                                                               \
        QCoreApplication app(argc, argv);                                                           \
        benchmark::Initialize(&argc, argv);                                                         \
        benchmark::RunSpecifiedBenchmarks();                                                        \
        benchmark::Shutdown();                                                                      \
    }
