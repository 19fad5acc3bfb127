#include "adresspruefung.h"

#include <QString>

#include <algorithm>
#include <vector>

namespace dialoge {

namespace {

// The accepted endings, lower case: the generic ones, then the country endings.
constexpr QStringView EndungenText =
    u"com,net,edu,arpa,org,gov,museum,biz,info,pro,name,aero,coop,"
    u"ac,ad,ae,af,ag,ai,al,am,an,ao,aq,ar,as,at,au,aw,az,ba,bb,bd,be,bf,bg,bh,bi,bj,bm,bn,bo,br,bs,bt,bv,bw,by,bz,"
    u"ca,cc,cd,cf,cg,ch,ci,ck,cl,cm,cn,co,cr,cu,cv,cx,cy,cz,de,dj,dk,dm,do,dz,ec,ee,eg,eh,er,es,et,fi,fj,fk,fm,fo,"
    u"fr,ga,gd,ge,gf,gg,gh,gi,gl,gm,gn,gp,gq,gr,gs,gt,gu,gw,gy,hk,hm,hn,hr,ht,hu,id,ie,il,im,in,io,iq,ir,is,it,je,"
    u"jm,jo,jp,ke,kg,kh,ki,km,kn,kp,kr,kw,ky,kz,la,lb,lc,li,lk,lr,ls,lt,lu,lv,ly,ma,mc,md,mg,mh,mk,ml,mm,mn,mo,mp,"
    u"mq,mr,ms,mt,mu,mv,mw,mx,my,mz,na,nc,ne,nf,ng,ni,nl,no,np,nr,nu,nz,om,pa,pe,pf,pg,ph,pk,pl,pm,pn,pr,ps,pt,pw,"
    u"py,qa,re,ro,ru,rw,sa,sb,sc,sd,se,sg,sh,si,sj,sk,sl,sm,sn,so,sr,st,sv,sy,sz,tc,td,tf,tg,th,tj,tk,tm,tn,to,tp,"
    u"tr,tt,tv,tw,tz,ua,ug,uk,um,us,uy,uz,va,vc,ve,vg,vi,vn,vu,wf,ws,ye,yt,yu,za,zm,zr,zw";

// The endings split once and sorted, for a binary search on every key press.
const std::vector<QStringView>& endungen()
{
    static const std::vector<QStringView> liste = [] {
        std::vector<QStringView> l;
        for (const QStringView e : EndungenText.tokenize(u','))
            l.push_back(e);
        std::sort(l.begin(), l.end());
        return l;
    }();
    return liste;
}

bool istEndung(QStringView label)
{
    const auto& l = endungen();
    return std::binary_search(l.begin(), l.end(), label);
}

// A label of a four-number address: a number that the locale (or the C locale) reads whole and
// that is not greater than 255. NaN fails the comparison and so is not such a number.
bool istZahlBis255(QStringView label, const QLocale& gebietsschema)
{
    for (const QLocale& l : {gebietsschema, QLocale::c()}) {
        bool ok = false;
        const double wert = l.toDouble(label, &ok);
        if (ok && wert <= 255.0)
            return true;
    }
    return false;
}

} // namespace

bool adresseGueltig(QStringView adresse)
{
    return adresseGueltig(adresse, QLocale::system());
}

bool adresseGueltig(QStringView adresse, const QLocale& gebietsschema)
{
    if (adresse.size() < 5)
        return false;
    const QString text = adresse.toString().toLower();
    QStringView rest(text);
    if (const qsizetype schema = rest.indexOf(u"://"); schema >= 0)
        rest = rest.mid(schema + 3);
    QStringView host = rest.left(rest.indexOf(u'/')); // left(-1) is the whole text
    host = host.left(host.indexOf(u':'));
    if (host.isEmpty())
        return false;

    const auto labels = host.split(u'.');
    if (labels.size() == 4 && std::all_of(labels.begin(), labels.end(),
                                          [&gebietsschema](QStringView l) { return istZahlBis255(l, gebietsschema); }))
        return true;
    return istEndung(labels.last());
}

} // namespace dialoge
