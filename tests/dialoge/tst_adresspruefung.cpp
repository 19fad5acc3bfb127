// The plausibility check of web addresses: its rules one by one, the four-number addresses, and
// every accepted ending.
#include "dialoge/adresspruefung.h"

#include <QSet>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestAdresspruefung : public QObject
{
    Q_OBJECT

private slots:
    void pruefen_data();
    void pruefen();
    void zahlenNachGebietsschema_data();
    void zahlenNachGebietsschema();
    void jedeEndungGilt();
};

// Each row gives an address and whether the check must accept it; the rows go from length and
// scheme handling through four-number hosts to the endings.
void TestAdresspruefung::pruefen_data()
{
    QTest::addColumn<QString>("adresse");
    QTest::addColumn<bool>("gueltig");

    // The length limit comes before the ending: "a.de" has an accepted ending but only four
    // characters, while "ab.de" with five passes.
    QTest::addRow("vier Zeichen sind zu kurz") << u"a.de"_s << false;
    QTest::addRow("fünf Zeichen reichen") << u"ab.de"_s << true;
    QTest::addRow("leerer Text") << QString() << false;
    QTest::addRow("Großbuchstaben wie Kleinbuchstaben") << u"WWW.BANK.DE"_s << true;
    QTest::addRow("Schema, Port und Pfad") << u"https://www.bank.de:8443/login?x=1"_s << true;
    QTest::addRow("jedes Schema") << u"irgendwas://bank.de"_s << true;
    QTest::addRow("Port ohne Schema") << u"bank.de:8080"_s << true;
    // After the scheme is removed nothing is left, so there is no host to judge.
    QTest::addRow("nur Schema und ://") << u"http://"_s << false;
    // The host between "://" and the first "/" is empty; the "bank.de" after it is path and does
    // not count.
    QTest::addRow("Schema ohne Host, mit Pfad") << u"http:///bank.de"_s << false;
    QTest::addRow("beginnt mit /") << u"/www.bank.de"_s << false;
    QTest::addRow("beginnt mit :") << u":8080/bank.de"_s << false;
    QTest::addRow("Pfad wird nicht geprüft") << u"bank.xyz/www.bank.de"_s << false;
    QTest::addRow("nur das erste :// wird entfernt") << u"http://http://bank.de"_s << false;

    QTest::addRow("vier Zahlen bis 255") << u"192.168.0.1"_s << true;
    QTest::addRow("vier Zahlen an den Grenzen") << u"0.255.0.255"_s << true;
    QTest::addRow("vier Zahlen mit Port und Pfad") << u"http://10.0.0.1:80/x"_s << true;
    QTest::addRow("eine Zahl über 255") << u"256.1.1.1"_s << false;
    QTest::addRow("die letzte Zahl über 255") << u"1.2.3.256"_s << false;
    QTest::addRow("fünf Zahlen") << u"1.2.3.4.5"_s << false;
    QTest::addRow("drei Zahlen") << u"10.0.0"_s << false;
    // A leading "+" still reads as a number, so all four labels are numbers up to 255.
    QTest::addRow("Vorzeichen gilt als Zahl") << u"+1.2.3.4"_s << true;
    // The test expects only an upper bound: -1 is not over 255, so the address passes.
    QTest::addRow("negative Zahl ist nicht über 255") << u"-1.2.3.4"_s << true;
    // "de" is not a number, so the four-number rule does not apply. The address then stands or
    // falls by its last label, and "de" is accepted.
    QTest::addRow("keine Zahl unter vieren, Endung zählt") << u"1.2.3.de"_s << true;
    // Here "x" breaks the four-number rule, and the last label "4" is not an ending, so nothing
    // accepts it.
    QTest::addRow("keine Zahl unter vieren, keine Endung") << u"1.2.x.4"_s << false;
    // The empty second label is not a number, and the ending "3" is not accepted.
    QTest::addRow("leere Marke unter vieren") << u"1..2.3"_s << false;
    // "nan" may parse as a floating value but does not count as a number up to 255. It is also not
    // an ending.
    QTest::addRow("NaN ist keine Zahl bis 255") << u"nan.nan.nan.nan"_s << false;
    QTest::addRow("Unendlich ist über 255") << u"1.2.3.inf"_s << false;

    QTest::addRow("Punkt am Ende") << u"www.bank.de."_s << false;
    // A single label with no dot is accepted when it is itself an ending.
    QTest::addRow("eine Marke, die eine Endung ist") << u"museum"_s << true;
    QTest::addRow("eine Marke mit Schema, die eine Endung ist") << u"http://de"_s << true;
    QTest::addRow("eine Marke, die keine Endung ist") << u"localhost"_s << false;
    QTest::addRow("Endung eu fehlt in der Liste") << u"www.europa.eu"_s << false;
    QTest::addRow("Endung gb fehlt in der Liste") << u"www.bank.gb"_s << false;
    QTest::addRow("Endung muss ganz gleich sein") << u"www.bank.dee"_s << false;
    // "de" in the middle is ignored; only "example", the last label, is compared.
    QTest::addRow("nur die letzte Marke zählt") << u"www.de.example"_s << false;
}

void TestAdresspruefung::pruefen()
{
    QFETCH(QString, adresse);
    QFETCH(bool, gueltig);
    const QString vorher = adresse;
    // Only the one-argument form is used here; the locale form is tested separately.
    QCOMPARE(dialoge::adresseGueltig(adresse), gueltig);
    // The check takes the address by reference in some form, and this asserts that it leaves the
    // caller's string untouched.
    QCOMPARE(adresse, vorher);
}

// Whether a label is a number depends on the locale passed in. German reads "1,5" as one and a
// half.
void TestAdresspruefung::zahlenNachGebietsschema_data()
{
    QTest::addColumn<QLocale>("gebietsschema");
    QTest::addColumn<QString>("adresse");
    QTest::addColumn<bool>("gueltig");

    const QLocale deutsch(QLocale::German, QLocale::Germany);
    QTest::addRow("Dezimalkomma im deutschen Schema") << deutsch << u"1,5.2.3.4"_s << true;
    // In the German locale "255,5" is a number, but it is above 255, so the four-number rule
    // rejects it. The last label "4" is not an ending.
    QTest::addRow("Dezimalkomma über 255") << deutsch << u"255,5.2.3.4"_s << false;
    QTest::addRow("Vorzeichen im deutschen Schema") << deutsch << u"-1.+2.3.4"_s << true;
    // In the C locale "1,5" is not a number, so the rule falls back to the ending "4", which
    // fails.
    QTest::addRow("Komma ohne Dezimalkomma") << QLocale::c() << u"1,5.2.3.4"_s << false;
}

void TestAdresspruefung::zahlenNachGebietsschema()
{
    QFETCH(QLocale, gebietsschema);
    QFETCH(QString, adresse);
    QFETCH(bool, gueltig);
    QCOMPARE(dialoge::adresseGueltig(adresse, gebietsschema), gueltig);
}

void TestAdresspruefung::jedeEndungGilt()
{
    // Kept apart from the program's own list, so that a missing or misspelled ending shows here.
    const QStringList endungen =
        u"com,net,edu,arpa,org,gov,museum,biz,info,pro,name,aero,coop,ac,ad,ae,af,ag,ai,al,am,an,ao,aq,ar,as,at,au,"
        u"aw,az,ba,bb,bd,be,bf,bg,bh,bi,bj,bm,bn,bo,br,bs,bt,bv,bw,by,bz,ca,cc,cd,cf,cg,ch,ci,ck,cl,cm,cn,co,cr,cu,"
        u"cv,cx,cy,cz,de,dj,dk,dm,do,dz,ec,ee,eg,eh,er,es,et,fi,fj,fk,fm,fo,fr,ga,gd,ge,gf,gg,gh,gi,gl,gm,gn,gp,gq,"
        u"gr,gs,gt,gu,gw,gy,hk,hm,hn,hr,ht,hu,id,ie,il,im,in,io,iq,ir,is,it,je,jm,jo,jp,ke,kg,kh,ki,km,kn,kp,kr,kw,"
        u"ky,kz,la,lb,lc,li,lk,lr,ls,lt,lu,lv,ly,ma,mc,md,mg,mh,mk,ml,mm,mn,mo,mp,mq,mr,ms,mt,mu,mv,mw,mx,my,mz,na,"
        u"nc,ne,nf,ng,ni,nl,no,np,nr,nu,nz,om,pa,pe,pf,pg,ph,pk,pl,pm,pn,pr,ps,pt,pw,py,qa,re,ro,ru,rw,sa,sb,sc,sd,"
        u"se,sg,sh,si,sj,sk,sl,sm,sn,so,sr,st,sv,sy,sz,tc,td,tf,tg,th,tj,tk,tm,tn,to,tp,tr,tt,tv,tw,tz,ua,ug,uk,um,"
        u"us,uy,uz,va,vc,ve,vg,vi,vn,vu,wf,ws,ye,yt,yu,za,zm,zr,zw"_s.split(u',');
    // If the list held a duplicate or a stray empty entry, the set would have fewer than 257
    // elements.
    QCOMPARE(QSet<QString>(endungen.begin(), endungen.end()).size(), 257);
    for (const QString& e : endungen) {
        const QString klein = u"www.bank."_s + e;
        // The same ending in capitals, behind a scheme and with a trailing slash, must pass too.
        // This shows that case, scheme and path do not matter.
        const QString gross = u"HTTP://BANK."_s + e.toUpper() + u"/"_s;
        const QString laenger = klein + u"x"_s;
        QVERIFY2(dialoge::adresseGueltig(klein), qPrintable(klein));
        QVERIFY2(dialoge::adresseGueltig(gross), qPrintable(gross));
        // An ending with one more letter is not accepted unless it is an ending itself.
        QVERIFY2(dialoge::adresseGueltig(laenger) == endungen.contains(e + u"x"_s), qPrintable(laenger));
    }
}

QTEST_APPLESS_MAIN(TestAdresspruefung)
#include "tst_adresspruefung.moc"
