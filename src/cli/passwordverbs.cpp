// Veltrix — KPI dashboard for small businesses.
#include "passwordverbs.h"

#include "cipher/passwordcipher.h"
#include "common/settings.h"
#include "verbcommandline.h"

#include <QTextStream>

using namespace Qt::StringLiterals;

namespace PasswordVerbs {

int encryptPassword(const QStringList &arguments)
{
    VerbCommandLine command(u"encrypt-password"_s, u"TEXT"_s,
                            u"Prints the stored form (AccFilePass) of an accounting password."_s);
    command.parser().addPositionalArgument(u"TEXT"_s, u"the password"_s);
    if (const auto done = command.parse(arguments, 1, 1))
        return *done;
    PasswordCipher cipher;
    QTextStream(stdout) << cipher.encryptText(command.parser().positionalArguments().first(),
                                              Settings::PasswordKey)
                        << Qt::endl;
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
