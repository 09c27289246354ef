#pragma once

#include <QString>

namespace platform::db {

// Error numbers of the database engine, as the original engine numbered them. Every
// failure of this layer raises runtime::Error with one of these numbers and a description
// naming the object concerned.
namespace engine {
constexpr int DuplicateKey = 3022;    // repeated primary key or unique index value
constexpr int FileNotFound = 3024;    // no database file of that name
constexpr int ReadOnly = 3027;        // a write on a database opened read-only
constexpr int ObjectNotValid = 3420;  // recordset or database already closed
constexpr int NoCurrentRecord = 3021; // reading past the end; no row matched
constexpr int TableExists = 3010;
constexpr int InvalidPath = 3044; // the database's folder does not exist
constexpr int FileInUse = 3045;   // exclusive open while others hold the file
constexpr int CorruptDatabase = 3049;
constexpr int CannotOpen = 3051;          // no permission, or the lock cannot be taken
constexpr int TooFewParameters = 3061;    // unknown column name in a statement
constexpr int SelectNotExecutable = 3065; // Execute of a query that returns rows
constexpr int SyntaxError = 3075;
constexpr int TableNotFound = 3078; // statement names a missing table or query
constexpr int InvalidName = 3125;
constexpr int InvalidStatement = 3129;   // empty statement or not an action or query
constexpr int TextAfterStatement = 3142; // more than one statement in one text
constexpr int FieldTooSmall = 3163;
constexpr int RelatedRecordsExist = 3200; // delete of a row other rows refer to
constexpr int RelatedRecordMissing = 3201;
constexpr int Locked = 3218;
constexpr int InvalidOperation = 3219; // a recordset over an action statement
constexpr int ItemNotFound = 3265;     // no table, query, field or parameter of that name
constexpr int FieldCannotBeNull = 3314;
constexpr int ValidationRule = 3317;
constexpr int UnrecognizedFormat = 3343;
constexpr int OpenedExclusively = 3356; // shared open while another holds the file alone
constexpr int TypeMismatchInCriteria = 3464;
constexpr int DiskOrNetwork = 3043;
} // namespace engine

// The standard message text of an engine error number (without the names of the objects
// concerned), as the engine's error table gives it; the run-time library's text for other
// numbers.
QString errorText(int number);

// Raises runtime::Error with the number and the description.
[[noreturn]] void raiseEngine(int number, const QString &description);
// Raises runtime::Error with the number and its standard message text.
[[noreturn]] void raiseEngine(int number);

} // namespace platform::db
