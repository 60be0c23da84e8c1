// Placeholder until this part is built.
#include "job/text_file.hpp"
#include <stdexcept>

namespace regstep {
std::string HostPath(const std::string& name) { return name; }
TextFile::TextFile(std::string name) : name_(std::move(name)) {}
TextFile::~TextFile() {}
void TextFile::setName(std::string name) { name_ = std::move(name); }
void TextFile::openRead() { throw std::logic_error("openRead"); }
void TextFile::openWrite() { throw std::logic_error("openWrite"); }
void TextFile::openReplace() { throw std::logic_error("openReplace"); }
void TextFile::commit() { throw std::logic_error("commit"); }
void TextFile::close() {}
int TextFile::peek() { return kEndOfInput; }
int TextFile::get() { return kEndOfInput; }
std::string TextFile::sourceName() const { return "file " + name_; }
double TextFile::readReal() { throw std::logic_error("readReal"); }
int16_t TextFile::readInteger() { throw std::logic_error("readInteger"); }
void TextFile::skipLine() {}
std::string TextFile::readLine() { return {}; }
void TextFile::write(std::string_view) { throw std::logic_error("write"); }
void TextFile::writeLine(std::string_view) { throw std::logic_error("writeLine"); }
void TextFile::closeQuietly() {}
}  // namespace regstep
