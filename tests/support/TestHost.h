#pragma once

#include <zolt/elements/Host.h>
#include <zolt/layout/zoltAllg.h>

#include <memory>
#include <vector>

namespace zolt::test {

// A host whose tables are its own, so tests and benchmarks never touch the process-wide
// data module. It records the view slots it was asked to repaint.
class TestHost : public Host {
public:
    TestHost() : tables(std::make_unique<TzoltAllg>()) {
        ViewTable.OnRepaint = [this](int slot) { repaintedSlots.push_back(slot); };
    }
    TestHost(const TestHost&) = delete;
    TestHost& operator=(const TestHost&) = delete;

    const TzoltAllg& Tables() const override { return *tables; }

    std::unique_ptr<TzoltAllg> tables;
    std::vector<int> repaintedSlots;
};

} // namespace zolt::test
