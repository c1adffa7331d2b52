/*
 * Checks Result's error access: errorAs returns a copy of the stored error when it is of the asked
 * type, and nothing for another type, a value, or a default Result. errorMessage gives the stored
 * error's message.
 */
#include "marketdata/http/HttpError.h"
#include "marketdata/records/QuoteProviderError.h"
#include "marketdata/records/Result.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestResult : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void errorOutlivesItsResult()
    {
        // The result, and with it the only reference to the exception, is gone after the call.
        const std::optional<QuoteProviderError> error =
            Result<int>::failure(QuoteProviderError::unsupportedSymbol(u"贵州茅台"_s)).errorAs<QuoteProviderError>();
        QVERIFY(error);
        QCOMPARE(error->kind(), QuoteProviderError::Kind::unsupportedSymbol);
        QCOMPARE(error->message(), u"无法识别股票代码：贵州茅台"_s);
    }

    void errorOfAnotherTypeOrAValueGivesNothing()
    {
        // A timed-out HttpError, whose message errorMessage returns below.
        const Result<int> failed = Result<int>::failure(HttpError(HttpError::Kind::timedOut));
        QVERIFY(!failed.errorAs<QuoteProviderError>());
        QCOMPARE(failed.errorAs<HttpError>()->kind(), HttpError::Kind::timedOut);
        QCOMPARE(failed.errorMessage(), u"请求超时。"_s);

        const Result<int> value(7);
        QVERIFY(!value.errorAs<HttpError>());
        // A default-constructed Result gives no error either.
        QVERIFY(!Result<int>().errorAs<HttpError>());
    }
};

QTEST_GUILESS_MAIN(TestResult)
#include "tst_Result.moc"
