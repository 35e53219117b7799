// Scripted host and content reader for the comparison tests: everything the
// comparison does to them lands in one log, in order.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "search/abort_flag.h"
#include "search/matching.h"

namespace qx::test {

struct EventLog {
    std::vector<std::string> Events;
    void Add(std::string e) { Events.push_back(std::move(e)); }
};

class LoggingHost final : public SearchHost {
public:
    explicit LoggingHost(EventLog& log) : log_(log) {}

    // Raise AbortFlag inside the n-th ProcessMessages call (1-based; 0 = never).
    int AbortAtMessageStep = 0;
    int MessageSteps = 0;
    // Runs inside every ProcessMessages call with the step number.
    std::function<void(int)> OnMessageStep;
    std::vector<ResultRow> Rows;

    void SetStatus(std::string_view text) override { log_.Add("status " + std::string(text)); }
    std::string FitPath(std::string_view path, PathSlot slot) override
    {
        return "<" + std::to_string(static_cast<int>(slot)) + ">" + std::string(path);
    }
    void SetPercentText(std::string_view text) override { log_.Add("percent " + std::string(text)); }
    void SetProgress(int position, int maximum) override
    {
        log_.Add("progress " + std::to_string(position) + "/" + std::to_string(maximum));
    }
    void ProcessMessages() override
    {
        ++MessageSteps;
        log_.Add("messages");
        if (MessageSteps == AbortAtMessageStep)
            AbortFlag = true;
        if (OnMessageStep)
            OnMessageStep(MessageSteps);
    }
    void AppendRow(ResultRow&& row) override
    {
        log_.Add("row " + row.Name + "|" + row.Folder + "|" + std::to_string(row.Size) + "|" + row.DateText +
                 "|" + row.CrcText + "|" + std::to_string(row.Parity) + "|" + (row.Checked ? "x" : "-") + "|" +
                 std::to_string(row.Dev) + "|" + std::to_string(row.Ino) + "|" + std::to_string(row.MtimeNs) + "|g" + std::to_string(row.GroupId));
        Rows.push_back(std::move(row));
    }

private:
    EventLog& log_;
};

// Content of a file as the fake reader sees it.
struct FakeContent {
    std::uint32_t Sample = 0;
    std::uint32_t Crc = 0;
    int SampleFailures = 0;  // the first n sample reads fail; -1: every one
    int CrcFailures = 0;
    // Files with the same checksum and another variant have different bytes
    // (a forged or chance CRC-32 collision): their digests differ.
    std::uint32_t Variant = 0;
    // Its failures would fail again (no permission, gone): not retried.
    bool FailsForGood = false;
};

class FakeReader final : public ContentReader {
public:
    FakeReader(EventLog& log, std::map<std::string, FakeContent> contents)
        : log_(log), contents_(std::move(contents))
    {
    }

    bool Sample(const TFileInfos& file, std::uint32_t& sample) override
    {
        FakeContent& c = contents_.at(file.FullPath());
        const bool ok = Consume(c.SampleFailures);
        lastForGood_ = !ok && c.FailsForGood;
        log_.Add("sample " + file.FullPath() + (ok ? " ok" : " failed"));
        sample = ok ? c.Sample : 0;
        return ok;
    }
    bool Crc(const TFileInfos& file, std::uint32_t& crc, ContentDigest& digest) override
    {
        FakeContent& c = contents_.at(file.FullPath());
        const bool ok = Consume(c.CrcFailures);
        lastForGood_ = !ok && c.FailsForGood;
        log_.Add("crc " + file.FullPath() + (ok ? " ok" : " failed"));
        crc = ok ? c.Crc : 0xFFFFFFFFu;
        digest = ok ? ContentDigest{c.Crc | (std::uint64_t{c.Variant} << 32), 0} : ContentDigest{};
        return ok;
    }

    bool LastFailureForGood() const override { return lastForGood_; }

private:
    bool lastForGood_ = false;
    static bool Consume(int& failures)
    {
        if (failures < 0)
            return false;
        if (failures == 0)
            return true;
        --failures;
        return false;
    }

    EventLog& log_;
    std::map<std::string, FakeContent> contents_;
};

}  // namespace qx::test
