// A Quorvix install as its install step leaves it, made by hand in a test
// folder: files below a prefix and the install manifest listing them.
#pragma once

#include <QCryptographicHash>
#include <QFile>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "uninstall/install_manifest.h"

namespace qx::test {

inline std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline std::string Sha256Hex(const std::string& bytes)
{
    return QCryptographicHash::hash(QByteArrayView(bytes.data(), qsizetype(bytes.size())),
                                    QCryptographicHash::Sha256)
        .toHex()
        .toStdString();
}

// The manifest line of a file as it is on disk now.
inline std::string ManifestFileLine(const std::string& prefix, const std::string& relative)
{
    const std::string bytes = FileBytes(prefix + relative);
    return "file " + std::to_string(bytes.size()) + " " + Sha256Hex(bytes) + " " + relative + "\n";
}

// Writes PREFIX/lib/quorvix/install-manifest.txt listing `files` as they are
// now and `folders` as created by the install; returns its path.
inline std::string WriteManifest(const std::string& prefix, const std::vector<std::string>& files,
                                 const std::vector<std::string>& folders)
{
    std::string text = "# test install\nmanifest lib/quorvix/install-manifest.txt\n";
    for (const std::string& f : files)
        text += ManifestFileLine(prefix, f);
    for (const std::string& f : folders)
        text += "folder " + f + "\n";
    const std::string path = prefix + "lib/quorvix/" + kManifestName;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

}  // namespace qx::test
