/*
 * Builds small HTML pages from fixed text and links them in a chain: page() leads to more(), and
 * more() to the article. The short pages hand a title and a body to replies::html, while the
 * article is a complete document of its own, built once and kept for the life of the process.
 */
#include "server/services/WebPages.h"

#include <httplib.h>

#include "server/exchange/Replies.h"

namespace server {

namespace {

// Relative addresses, so the client resolves them against the page it loaded.
const char* const kPicture = "/pic/start/launch.jpg";

// Nothing here depends on time or chance, so every run builds the same text.
std::string articleBody() {
    static const char* const kSentences[] = {
        "Tavo视频的频道每天都有新的内容，编辑们从上千条投稿里挑出值得一看的短片。",
        "A good short film keeps one idea and lets the pictures carry it to the end.",
        "拍摄的时候先想好第一个镜头，再决定最后一个镜头要停在哪里。",
        "Light from a window is often better than any lamp you can carry with you.",
        "话题里的每一段视频都由用户自己拍摄，大家投票选出最受欢迎的作品。",
        "Sound matters as much as the picture: a quiet room makes every voice clearer.",
    };
    std::string body = "<h1>Tavo视频创作指南</h1>";
    // Counted in bytes, not characters; a Chinese character takes three in UTF-8.
    const std::size_t target = 200 * 1024;
    for (int section = 1; body.size() < target; ++section) {
        body += "<h2>第 " + std::to_string(section) + " 章</h2>";
        // The size is checked before each paragraph, not within it, so the body ends slightly
        // above the target, with its last paragraph and list complete.
        for (int paragraph = 0; paragraph < 6 && body.size() < target; ++paragraph) {
            body += "<p>";
            // Five of the six sentences in turn, starting one further on in each paragraph:
            // section 1 opens with sentences 1 to 5, and its next paragraph runs 2, 3, 4, 5, 0.
            // The 6 has to match the length of kSentences.
            for (int i = 0; i < 5; ++i) body += kSentences[(section + paragraph + i) % 6];
            body += "</p>";
        }
        body += "<ul><li>构图</li><li>光线</li><li>声音</li></ul>";
    }
    return body;
}

}  // namespace

void WebPages::page(Exchange& exchange, const std::string& title) const {
    replies::html(exchange.response, title,
                  "<h1>" + title + "</h1><p>这个内容只能在网页上观看。</p><p><a href=\"" + std::string(kMorePath) +
                      "\">更多精彩内容</a></p><p><img src=\"" + kPicture + "\" width=\"200\"></p>");
}

void WebPages::more(Exchange& exchange) const {
    replies::html(exchange.response, "更多精彩内容",
                  "<h1>更多精彩内容</h1><p>频道、话题和专辑都在Tavo视频客户端里。</p><p><a href=\"" +
                      std::string(kArticlePath) + "\">阅读创作指南</a></p>");
}

void WebPages::article(Exchange& exchange) const {
    exchange.response.set_content(articleHtml(), "text/html; charset=utf-8");
}

void WebPages::agreement(Exchange& exchange) const {
    replies::html(exchange.response, "Tavo网使用协议",
                  "<h1>Tavo网使用协议</h1>"
                  "<p>欢迎使用Tavo网。注册帐号即表示您同意遵守本协议。</p>"
                  "<h2>一、帐号</h2><p>您应妥善保管帐号和密码，因您保管不善造成的损失由您自行承担。</p>"
                  "<h2>二、内容</h2><p>您上传的视频和发表的评论应遵守法律法规，不得侵犯他人的合法权益。</p>"
                  "<h2>三、隐私</h2><p>我们只在提供服务所需的范围内使用您的信息，不会向第三方出售。</p>");
}

const std::string& WebPages::articleHtml() {
    // A local static is initialised once even when several threads ask first, and the returned
    // reference stays valid afterwards.
    static const std::string html = "<html><head><meta charset=\"utf-8\"><title>Tavo视频创作指南</title></head><body>" +
                                    articleBody() + "</body></html>";
    return html;
}

}  // namespace server
