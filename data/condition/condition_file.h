// Test-condition (".MXC") and template (".MXT") files: the device block of the condition's
// hardware, the AfterInfo part and the block chain. The view set writes and reads its views
// section right behind them through the same open file (CViewSectionIo).
//
// A CConditionFile keeps the device blocks of the last file read. The caller attaches the block
// of its own layout (the LX data manager its LxMeasCond): that one stays the caller's and is
// brought up to date from the MeasCond before it is written; the others are owned here and are
// written back as they were read. Older versions are read through converting readers.
// Results are 0 for success and -1 for failure, with the cause in GetLastError:
// 1 read failure, 2 write failure, 3 newer version or block key not found.
// Used on the user-interface thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "data/condition/after_info.h"
#include "data/condition/device_block.h"
#include "data/condition/meas_cond.h"
#include "data/files/block_chain.h"
#include "data/files/record_stream.h"

class CConditionFile {
public:
    // Which device block is the caller's.
    enum AttachedKind { kNoneAttached = -1, kGxAttached = 0, kLxAttached = 1 };
    // Errors left in GetLastError.
    enum { kReadError = 1, kWriteError = 2, kNewerOrMissing = 3 };

    CConditionFile();
    virtual ~CConditionFile();
    CConditionFile(const CConditionFile&) = delete;
    CConditionFile& operator=(const CConditionFile&) = delete;

    // Modes "rb" and "wb"; a file opened "wb" replaces the earlier one only when Close finds
    // every write done (Discard drops it). The open file, null on failure.
    virtual plat::File* Open(const char* path, const char* mode);
    // Reads a file's bytes held in memory (they stay as they are while it is open).
    plat::File* OpenMemory(std::string_view bytes) { return stream_.OpenMemory(bytes); }
    // Reads the version text (7 bytes, not terminated here) and the hardware code from the head.
    virtual int ReadVersion(char* buffer);
    virtual int Read(MeasCond& cond, AfterInfo& after);
    virtual int ReadGxBlock(GxMeasCond& block);
    virtual int ReadLxBlock(LxMeasCond& block);
    virtual int ReadHw10Block(Hw10MeasCond& block);
    virtual int ReadHw20Block(Hw20MeasCond& block);
    virtual int ReadAfterInfo(AfterInfo& after);
    virtual int Write(MeasCond& cond, AfterInfo& after);
    virtual int WriteGxCondition(GxMeasCond& block, AfterInfo& after);
    virtual int WriteLxCondition(LxMeasCond& block, AfterInfo& after);
    virtual int WriteHw10Condition(Hw10MeasCond& block, AfterInfo& after);
    virtual int WriteHw20Condition(Hw20MeasCond& block, AfterInfo& after);
    // Block writers store "2.00a" in the block's version field first.
    virtual int WriteGxBlock(GxMeasCond& block);
    virtual int WriteLxBlock(LxMeasCond& block);
    virtual int WriteHw10Block(Hw10MeasCond& block);
    virtual int WriteHw20Block(Hw20MeasCond& block);
    virtual int WriteAfterInfo(AfterInfo& after);
    virtual int BuildDeviceBlock(MeasCond& cond);
    virtual int GetIndexRange(int& first, int& last, int hardware);
    virtual int Close();
    // Frees the owned device blocks and the block chain.
    virtual void Release();
    virtual void AddBlock(std::int32_t key, std::int32_t size, std::unique_ptr<char[]> data);
    virtual void AddBlockEntry(BlockEntry& entry, std::unique_ptr<char[]> data);
    virtual int RemoveBlock(std::int32_t key);
    virtual void FreeBlocks();
    virtual char* FindBlock(std::int32_t key);
    virtual int ReadBlocks();
    virtual int WriteBlocks();

    // Closes a file opened "wb" without replacing the earlier file (a later writer, such as the
    // views section, failed).
    void Discard();
    // The bytes written so far by a file opened "wb" (its views section included), before Close
    // puts them in place; false when none can be had.
    bool ReadWrittenBytes(std::string& bytes) { return stream_.ReadWrittenBytes(bytes); }

    void AttachLxMeasCond(LxMeasCond* cond);
    void AttachGxMeasCond(GxMeasCond* cond);
    // The version text of the last file whose version was read ("" when none).
    char* GetVersionText(char* buffer) const;
    const std::string& GetVersionString() const { return versionText_; }
    // The device block owned here beside the caller's, which the condition dialogs edit: the
    // LxMeasCond when the RO-1 block is attached, the GxMeasCond when the LX block is; null
    // when none is attached.
    void* GetOwnBlock();

    int GetLastError() const { return lastError_; }
    void ClearLastError() { lastError_ = 0; }
    int GetHardware() const { return hardware_; }
    int GetAttachedKind() const { return attachedKind_; }
    const CBlockChain& chain() const { return chain_; }
    plat::File* file() { return stream_.file(); }

private:
    GxMeasCond& GxBlock();
    LxMeasCond& LxBlock();
    // Takes the version field of a block just read as the version of the records that follow.
    const char* TakeVersion(const char* field);

    CRecordStream stream_;
    std::string versionText_;
    std::int32_t hardware_ = 0;
    int attachedKind_ = kNoneAttached;
    GxMeasCond* gxBlock_ = nullptr;  // the caller's or ownGx_
    LxMeasCond* lxBlock_ = nullptr;  // the caller's or ownLx_
    std::unique_ptr<GxMeasCond> ownGx_;
    std::unique_ptr<LxMeasCond> ownLx_;
    std::unique_ptr<Hw10MeasCond> hw10Block_;  // made when a file of that hardware is read
    std::unique_ptr<Hw20MeasCond> hw20Block_;
    int lastError_ = 0;
    CBlockChain chain_;
};
