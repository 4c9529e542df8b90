// Veltrix — KPI dashboard for small businesses.
#include "passwordverbs.h"

#include "cipher/passwordcipher.h"
#include "cipher/windows1252.h"
#include "common/settings.h"
#include "verbcommandline.h"

#include <QTextStream>

using namespace Qt::StringLiterals;

namespace PasswordVerbs {

namespace {

// "0142" for "ł": the character named even where the terminal cannot show it.
QString codePoint(const QString &character)
{
    return QString::number(character.toUcs4().value(0), 16).toUpper().rightJustified(4, u'0');
}

} // namespace

int encryptPassword(const QStringList &arguments)
{
    VerbCommandLine command(u"encrypt-password"_s, u"TEXT"_s,
                            u"Prints the stored form (AccFilePass) of an accounting password."_s);
    command.parser().addPositionalArgument(u"TEXT"_s, u"the password"_s);
    if (const auto done = command.parse(arguments, 1, 1))
        return *done;
    const QString password = command.parser().positionalArguments().first();
    // The cipher works on Windows-1252 bytes: any other character would be stored as "?" and
    // the accounting login would later fail without a hint.
    if (const auto unheld = Windows1252::firstUnheldCharacter(password)) {
        return command.refuse(u"the password cannot contain the character \"%1\" (U+%2); "
                              u"passwords may use letters, digits and the symbols of Western "
                              u"European keyboards"_s.arg(*unheld, codePoint(*unheld)));
    }
    PasswordCipher cipher;
    QTextStream(stdout) << cipher.encryptText(password, Settings::PasswordKey) << Qt::endl;
    return 0;
}

int decryptPassword(const QStringList &arguments)
{
    VerbCommandLine command(
        u"decrypt-password"_s, u"STORED"_s,
        u"Prints the password a stored value holds; exit code 1 when it holds none."_s);
    command.parser().addPositionalArgument(u"STORED"_s, u"the stored form"_s);
    if (const auto done = command.parse(arguments, 1, 1))
        return *done;
    PasswordCipher cipher;
    const QString password =
        cipher.decryptText(command.parser().positionalArguments().first(), Settings::PasswordKey);
    if (cipher.cryptoError() != PasswordCipher::NoError) {
        QTextStream(stderr) << cipher.cryptoErrorMessage() << Qt::endl;
        return 1;
    }
    QTextStream(stdout) << password << Qt::endl;
    return 0;
}

} // namespace PasswordVerbs
