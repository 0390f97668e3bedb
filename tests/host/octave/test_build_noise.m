% Tests of build_noise, the build script that users run inside Octave: it
% compiles the modules with Octave's own mex into a fresh folder, keeps the
% user's compiler flags but puts -ffp-contract=off after them, leaves
% CXXFLAGS as it found it, and the module it makes gives the known bits.
%
% Run as a script in its own octave-cli process from a scratch folder (the
% build folder); it stops at the first failure with exit code 1.
1;

function fail(varargin)
  fprintf(2, 'FAIL: %s\n', sprintf(varargin{:}));
  exit(1);
end

function check_bits(what, actual, expected)
  if ~isequal(size(actual), size(expected)) || ...
     ~isequal(typecast(actual(:), 'uint64'), typecast(expected(:), 'uint64'))
    fail('%s: got %s, expected %s', what, mat2str(actual(:)', 17), mat2str(expected(:)', 17));
  end
end

% The compiler commands that `mex -v` echoed for the sources of one module.
function lines = compile_lines(log, sources)
  lines = regexp(log, '[^\n]*\s-c\s[^\n]*', 'match');
  for k = 1:numel(sources)
    if ~any(cellfun(@(line) ~isempty(strfind(line, sources{k})), lines))
      fail('no compiler command for %s in the build log:\n%s', sources{k}, log);
    end
  end
end

% Every compile must end up with -ffp-contract=off and C++17, after any
% contrary flag the user gave, and must choose the Octave host.
function check_compile_flags(what, lines, root)
  for k = 1:numel(lines)
    line = lines{k};
    off = strfind(line, '-ffp-contract=off');
    fast = strfind(line, '-ffp-contract=fast');
    if isempty(off) || (~isempty(fast) && fast(end) > off(end))
      fail('%s: -ffp-contract=off does not have the last word in: %s', what, line);
    end
    for flag = {'-std=c++17', '-DNOISE_HOST_OCTAVE', ['-I' root]}
      if isempty(strfind(line, flag{1}))
        fail('%s: %s missing from: %s', what, flag{1}, line);
      end
    end
  end
end

root = canonicalize_file_name(fullfile(fileparts(mfilename('fullpath')), '..', '..', '..'));
if ~exist(fullfile(root, 'build_noise.m'), 'file')
  fail('build_noise.m not found in %s', root);
end
addpath(root);
cellnoise_sources = {'cellnoise_gateway.cpp', 'cellular_kernel.cpp'};

outdir = fullfile(pwd, 'test_build_noise_out');
confirm_recursive_rmdir(false);
if exist(outdir, 'dir')
  rmdir(outdir, 's');
end

%% Every module, with flags of the user's that would contract multiply-adds
%% where the processor has them
user_flags = '-O2 -march=native -ffp-contract=fast';
setenv('CXXFLAGS', user_flags);
log = evalc('built = build_noise(outdir, ''-v'');');
if ~iscellstr(built)
  fail('build_noise did not return the names of the modules it built; log:\n%s', log);
end
for name = {'cellnoise', 'gradnoise', 'simplex'}
  if ~any(strcmp(built, name{1}))
    fail('%s was not built; log:\n%s', name{1}, log);
  end
  if ~exist(fullfile(outdir, [name{1} '.mex']), 'file')
    fail('%s is reported built but %s.mex is not in the output folder', name{1}, name{1});
  end
end
check_compile_flags('with the user''s CXXFLAGS', compile_lines(log, cellnoise_sources), root);
% The AVX2 variants, and only they, are compiled for AVX2, never with FMA
% (which -march=native would turn on before them).
for line = compile_lines(log, {})
  line = line{1};
  avx2 = strfind(line, '-mavx2');
  no_fma = strfind(line, '-mno-fma');
  is_avx2_source = ~isempty(regexp(line, '_avx2\.cpp', 'once'));
  if is_avx2_source ~= ~isempty(avx2)
    fail('-mavx2 on the wrong sources: %s', line);
  end
  if is_avx2_source && (isempty(no_fma) || no_fma(end) < avx2(end))
    fail('an AVX2 source is compiled without -mno-fma last: %s', line);
  end
end
if ~strcmp(getenv('CXXFLAGS'), user_flags)
  fail('CXXFLAGS is "%s" after the build, was "%s"', getenv('CXXFLAGS'), user_flags);
end

%% The freshly built module is the one called, and gives the known bits
addpath(outdir);
called = which('cellnoise');
if ~strcmp(called, fullfile(outdir, 'cellnoise.mex'))
  fail('cellnoise is called from %s, not from the build''s folder %s', called, outdir);
end
[d, ids, dx, dy, dz] = cellnoise(5, 0, 0, 0);
check_bits('distances at (0,0,0)', d(:)', [0.6480158862339243 1.1834939895428926 ...
           1.4138638387560707 1.5479147412868821 1.559864131492893]);
check_bits('ids at (0,0,0)', ids(:)', [779667506 2226598506 3711896046 372865459 3072618700]);
check_bits('nearest offset at (0,0,0)', [dx(1) dy(1) dz(1)], ...
           [-0.17263397601792504 -0.11249499500282487 -0.6143834106118875]);
check_bits('distances at (1,2,3)', reshape(cellnoise(3, 1, 2, 3), 1, []), ...
           [0.7778352193768354 0.930867933118603 1.2614097356353837]);
message = '';
try
  cellnoise(1, 0, [1 2]);
catch err
  message = err.message;
end
expected = 'Input 3 must be the same size as input 2.';
if numel(message) < numel(expected) || ~strcmp(message(end - numel(expected) + 1:end), expected)
  fail('error "%s", expected "%s"', message, expected);
end

%% One module by name, with CXXFLAGS unset: Octave's defaults plus ours
unsetenv('CXXFLAGS');
named_dir = fullfile(outdir, 'named');
log = evalc('built = build_noise(named_dir, {''cellnoise''}, ''-v'');');
if ~isequal(built, {'cellnoise'}) || ~exist(fullfile(named_dir, 'cellnoise.mex'), 'file')
  fail('build_noise(dir, {''cellnoise''}) did not build just cellnoise; log:\n%s', log);
end
check_compile_flags('with CXXFLAGS unset', compile_lines(log, cellnoise_sources), root);
% An empty CXXFLAGS is not the same as none: mkoctfile would drop its defaults.
[still_set, ~] = system('printenv CXXFLAGS');
if still_set == 0
  fail('CXXFLAGS is set to "%s" after the build, was unset', getenv('CXXFLAGS'));
end

%% A module name it does not know is refused before anything is built
message = '';
try
  build_noise(fullfile(outdir, 'unknown'), {'cellnoise', 'nosuch'});
catch err
  message = err.message;
end
if isempty(strfind(message, 'unknown module "nosuch"'))
  fail('an unknown module name gave "%s"', message);
end
if exist(fullfile(outdir, 'unknown'), 'dir')
  fail('an unknown module name still made the output folder');
end

rmpath(outdir);
rmdir(outdir, 's');
printf('test_build_noise: all checks passed\n');
exit(0);
