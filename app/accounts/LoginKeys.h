#pragma once
// The texts of the login and registration screens: what the passport answers, what the
// users read, and the localisation keys of the login screen's messages.

#include <cstddef>
#include <string_view>

namespace tavo::accounts {

inline constexpr std::string_view kLoginSuccessNotification = "LoginSuccess";
inline constexpr std::string_view kLoginCancelNotification = "LoginCancel";
// The account name as typed at the last successful sign-in (or the user id a
// registration gave); only the login screen reads it.
inline constexpr std::string_view kUserInputId = "userInputID";

// Captcha pictures: the kind of form each one is for.
inline constexpr std::string_view kLoginCaptchaKind = "Tavo_login";
inline constexpr std::string_view kRegisterCaptchaKind = "TavoPabri_reg";
// The one answer of the captcha-needed check that asks for a captcha.
inline constexpr std::string_view kCaptchaNeededAnswer = "loginForm.checkUserSafeStatusResult(false)";
// The usage agreement on the site's mobile host.
inline constexpr std::string_view kAgreementPath = "/info/intro.html";

// Login screen: localisation keys.
inline constexpr std::string_view kNetworkWarningKey = "network_warning";
inline constexpr std::string_view kNoNameAndPasswordKey = "no_name_psw";
inline constexpr std::string_view kNoNameKey = "no_name";
inline constexpr std::string_view kNoPasswordKey = "no_psw";
inline constexpr std::string_view kLoginSucceededKey = "login_success";
inline constexpr std::string_view kWrongCaptchaKey = "loging_authcode_error";
inline constexpr std::string_view kWrongNameOrPasswordKey = "loging_errornameorpsw";
inline constexpr std::string_view kNoSuchUserKey = "loging_nouser";
inline constexpr std::string_view kLoginFailedKey = "loging_error";
inline constexpr std::string_view kSigningIn = "正在登录，请稍后...";

// Sign-in answer codes.
inline constexpr int kCodeSignedIn = 1;
inline constexpr int kCodeCaptchaNeeded = -100512;
inline constexpr int kCodeWrongPassword = -1004;
inline constexpr int kCodeNoSuchUser = -100128;
// Registration answer code of a wrong captcha.
inline constexpr int kCodeWrongCaptcha = -3;

// Registration screen: inline warnings.
inline constexpr std::string_view kWarnBadName = "请输入正确的用户名";
inline constexpr std::string_view kWarnNameTaken = "该用户名已存在，请重新输入！";
inline constexpr std::string_view kNameTakenPrefix = "帐号已存在";
inline constexpr std::string_view kNameFree = "OK";
inline constexpr std::string_view kWarnPasswordLength = "密码长度应为6-20个数字或字符";
inline constexpr std::string_view kWarnPasswordsDiffer = "两次输入的密码不一致";
inline constexpr std::string_view kWarnNickTooLong = "昵称过长";
inline constexpr std::string_view kWarnNickEmpty = "昵称不能为空";
inline constexpr std::string_view kWarnNickBlank = "昵称不能全部为空格";

// Registration screen: the form's checks, in the order they run.
inline constexpr std::string_view kNameEmpty = "用户名不能为空！";
inline constexpr std::string_view kNickEmpty = "昵称不能为空!";
inline constexpr std::string_view kNickTooLong = "昵称过长！";
inline constexpr std::string_view kNickBlank = "昵称不能全部为空格";
inline constexpr std::string_view kPasswordEmpty = "密码不能为空！";
inline constexpr std::string_view kPasswordLength = "密码长度为6-20个数字或字母";
inline constexpr std::string_view kPasswordsDiffer = "两次输入的密码不一致！";
inline constexpr std::string_view kCaptchaEmpty = "验证码不能为空！";
inline constexpr std::string_view kAgreementOff = "请阅读并同意使用协议";
// Nicknames of this many UTF-16 units or more are too long.
inline constexpr std::size_t kNickLimit = 15;

// Registration answers.
inline constexpr std::string_view kRegistered = "注册成功";
inline constexpr std::string_view kServerFault = "服务器异常";

}  // namespace tavo::accounts
