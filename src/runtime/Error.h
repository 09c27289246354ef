#pragma once

#include <QString>
#include <stdexcept>

namespace runtime {

// Run-time error numbers the system can hit, as the original language numbered them.
namespace err {
constexpr int InvalidCall = 5;
constexpr int Overflow = 6;
constexpr int OutOfMemory = 7;
constexpr int SubscriptOutOfRange = 9;
constexpr int DivisionByZero = 11;
constexpr int TypeMismatch = 13;
constexpr int BadFileName = 52;
constexpr int FileNotFound = 53;
constexpr int BadFileMode = 54;
constexpr int FileAlreadyOpen = 55;
constexpr int DeviceIO = 57;
constexpr int FileExists = 58;
constexpr int DiskFull = 61;
constexpr int InputPastEnd = 62;
constexpr int PermissionDenied = 70;
constexpr int PathFileAccess = 75;
constexpr int PathNotFound = 76;
constexpr int ObjectNotSet = 91;
constexpr int InvalidUseOfNull = 94;
constexpr int ObjectRequired = 424;
constexpr int NoSuchMember = 438;
constexpr int DuplicateKey = 457;
constexpr int PrinterError = 482;
} // namespace err

// The standard description of a run-time error number, in Spanish.
QString standardDescription(int number);

class Error : public std::exception
{
public:
    explicit Error(int number);
    Error(int number, const QString &description);

    int number() const { return m_number; }
    const QString &description() const { return m_description; }
    // "[" + number + "]:" + description, the form the boxes show.
    QString bracketed() const;
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    int m_number;
    QString m_description;
    std::string m_what;
};

[[noreturn]] void raise(int number);
[[noreturn]] void raise(int number, const QString &description);

} // namespace runtime
