// Registry records (eemurec) for tests and benchmarks, built in one line:
//
//     eemurec nes = test::make_emulator("NES", "NES/", "fceu.exe").games({"NES/roms/"}, "*.nes");
//
// The record is active (status "Y"); every field not set stays empty.
// Header-only and free of GTest and Qt, so the benchmarks can use it too.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "records/emulator_record.h"

namespace tav::test {

class EmulatorBuilder {
public:
    EmulatorBuilder(std::string description, std::string programFolder, std::string programFile) {
        rec_.description = std::move(description);
        rec_.status = "Y";
        rec_.programfile = std::move(programFile);
        rec_.programfolder = std::move(programFolder);
    }

    // Game folders and the extension masks of its games ("*.zip;*.bin").
    EmulatorBuilder& games(std::vector<std::string> folders, std::string extensions = "") {
        rec_.gamefolders = std::move(folders);
        rec_.extensions = std::move(extensions);
        return *this;
    }
    EmulatorBuilder& pictures(std::vector<std::string> screenshotFolders) {
        rec_.screenshotfolders = std::move(screenshotFolders);
        return *this;
    }
    // The command-line template, one entry per line.
    EmulatorBuilder& parameters(std::vector<std::string> lines) {
        rec_.parameters = std::move(lines);
        return *this;
    }
    EmulatorBuilder& batch_folder(std::string folder) {
        rec_.batchfolder = std::move(folder);
        return *this;
    }
    // "Y" or "N".
    EmulatorBuilder& override_batch_files(std::string yesNo) {
        rec_.overridebatchfiles = std::move(yesNo);
        return *this;
    }
    // Game files the scan leaves out ("bios.bin;other.rom").
    EmulatorBuilder& excluded(std::string files) {
        rec_.excludedfiles = std::move(files);
        return *this;
    }
    EmulatorBuilder& inactive() {
        rec_.status = "N";
        return *this;
    }

    const eemurec& record() const& { return rec_; }
    eemurec record() && { return std::move(rec_); }
    operator eemurec() const& { return rec_; }
    operator eemurec() && { return std::move(rec_); }

private:
    eemurec rec_;
};

// An active emulator `description` whose program `programFile` is in
// `programFolder`; chain the setters for the rest.
inline EmulatorBuilder make_emulator(std::string description, std::string programFolder,
                                     std::string programFile) {
    return EmulatorBuilder(std::move(description), std::move(programFolder),
                           std::move(programFile));
}

}  // namespace tav::test
