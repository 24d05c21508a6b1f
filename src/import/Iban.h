#pragma once
// International bank account numbers (ISO 13616) as statements carry them.

#include <QString>

namespace sentor {

// The text without blanks when it has an IBAN's form: two capital letters,
// two digits and 1 to 30 capital letters or digits. Empty otherwise.
QString CompactIban(const QString& text);

// Whether an IBAN in compact form has the right check digits (mod 97).
bool IbanCheckDigitsOk(const QString& iban);

// The two check digits ("28") that an IBAN in compact form should carry for
// its country letters and account part; empty when it is not of the form.
QString IbanCheckDigits(const QString& iban);

// What is wrong with an account number typed as an IBAN, said for the user;
// empty when nothing is. A number counts as an IBAN when it starts with two
// letters and a digit: a domestic account or card number does not and is
// left alone. An Estonian one must be "EE" and 18 digits.
QString IbanProblem(const QString& number);

// An Estonian IBAN: "EE", two check digits, the two-digit bank code and the
// 14-digit account number with leading zeros.
bool IsEstonianIbanForm(const QString& iban);
// Its bank code ("22"); empty when it is not of the Estonian form.
QString EstonianBankCode(const QString& iban);
// The domestic account number inside it: the account digits after the bank
// code, leading zeros dropped ("EE382200221020145685" gives "221020145685").
// Empty when it is not of the Estonian form.
QString EstonianDomesticNumber(const QString& iban);

}  // namespace sentor
